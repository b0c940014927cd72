#pragma once
// The rule row (GerRiscoCli) as one table of columns: its type, whether the window writes it,
// carries it back unchanged or only reads it, and, for the settings edited by a plain control,
// the tab, page and group it sits on, its caption and control kind, and its defaults. The update
// statements, the plain controls of the tabs and the defaults of a new rule all come from it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

namespace kdv::data {
class DataSet;
}

namespace kdv::contingency {

enum class TipoColuna { Int, SmallInt, Money, DateTime, Char };

enum class Gravacao {
    Escrita,    // named by the insert and the update
    Carregada,  // no control: read with the row and written back as read
    Leitura,    // read with the row, never written by the window
};

enum class Controle {
    Nenhum,   // no plain control (the header's own, a list, or none at all)
    Marca,    // check box: 1 ticked, 0 unticked, null shown unticked
    Digitos,  // edit that takes only the digits 0 to 9, at most `tamanho` of them
    Opcoes,   // radio group over `itens`
    Hora,     // time of day
};

struct ColunaRegra {
    const char* nome;
    TipoColuna tipo;
    Gravacao gravacao = Gravacao::Escrita;
    Controle controle = Controle::Nenhum;
    const char* aba = "";      // tab caption; empty: no plain control
    const char* pagina = "";   // page of the tab, or empty
    const char* grupo = "";    // group box on the page, or empty
    const char* legenda = "";  // caption of the box, or of the label before the edit
    const char* objeto = "";   // the control's name, when it has a fixed one
    int tamanho = 0;           // text length (Char) or the edit's digits (Digitos)
    const char* itens = "";    // "caption=value|..." of a radio group
    QVariant novo = {};        // default on a new rule
    QVariant noPost = {};      // default when still null at the post
};

// Every column of the row, in the order of the table.
std::span<const ColunaRegra> colunasRegra();
const ColunaRegra* colunaRegra(const QString& nome);  // without regard to case

// Named by the insert and the update: the written and the carried columns.
QStringList colunasGravadas();
QString sqlInsereRegra();
QString sqlAlteraRegra();
QString sqlExcluiRegra();
// Sets the three statements of the rule query.
void defineComandosRegra(data::DataSet& regra);

// The defaults of a new rule (other than the customer and the date, which the window gives),
// and those the first post puts into columns still null.
void aplicaPadroesNovaRegra(data::DataSet& regra);
void aplicaPadroesPost(data::DataSet& regra);

// The radio items of a column: (caption, value) pairs.
QList<QPair<QString, QString>> itensColuna(const ColunaRegra& coluna);

}  // namespace kdv::contingency
