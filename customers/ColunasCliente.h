#pragma once
// The customer's parameter row (CLIENTE) as one table of columns: its type, the name it is read
// under and the value a null is read as, the tab, page and group of its plain control with its
// caption and kind, whether the update statements write it, and the value of a new customer. The
// select of the row, its update statements, the plain controls of every tab and the defaults of a
// new customer are all made from it; the behaviour of a tab is added by the tab, never a second
// list of columns.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

namespace kdv::data {
class DataSet;
}

namespace kdv::customers {

enum class TipoColuna { Int, SmallInt, Bit, Float, DateTime, Texto, TextoLongo };

enum class Controle {
    Nenhum,  // no plain control: a list, a special control of a tab, or none at all
    Marca,   // check box: 1 ticked, 0 unticked, null shown unticked
    Numero,  // edit of a whole number, at most `tamanho` characters
    Texto,   // edit of a text, at most `tamanho` characters
    Memo,    // several lines of text (at most `tamanho` characters when not 0)
    Hora,    // time of day
    Data,    // date
};

struct ColunaCliente {
    const char* nome;  // the column
    TipoColuna tipo;
    const char* leitura = "";  // the name the row is read under, when not the column's
    QVariant seNulo = {};      // read through ISNULL(column, value)
    bool grava = true;         // named by the insert and the update
    Controle controle = Controle::Nenhum;
    const char* aba = "";      // the tab of the window
    const char* pagina = "";   // page (and sub-page, "page/sub-page") of the tab, or empty
    const char* grupo = "";    // group box, or empty
    const char* legenda = "";  // caption of the box, or of the label before the edit
    int tamanho = 0;           // text length or the edit's characters
    QVariant novo = {};        // value of a new customer's row (invalid: stays null)
};

// Tabs and pages that several places name.
inline constexpr const char* kAbaCadastro = "Cadastro";
inline constexpr const char* kAbaParametros = "Parâmetros Adicionais";
inline constexpr const char* kPaginaGeral = "Parâmetros do sistema/Geral";
inline constexpr const char* kPaginaViagem = "Parâmetros do sistema/Viagem";
inline constexpr const char* kAbaMacros = "Macros/NCs/Velocidades/Controles";
inline constexpr const char* kAbaAlertas = "Alertas";

// Every column of the row, in the order of the table.
std::span<const ColunaCliente> colunasCliente();
const ColunaCliente* colunaCliente(const QString& nome);  // by column or read name, any case
// The name the data set holds the column under.
QString nomeLido(const ColunaCliente& c);

// The row's select for one code (parameter :CDCLI).
QString sqlSelecionaCliente();
// The update statements: the columns they name, and the three texts.
QStringList colunasGravadas();
QString sqlInsereCliente();
QString sqlAlteraCliente();
QString sqlExcluiCliente();
void defineComandosCliente(data::DataSet& cliente);

// The values of a new customer's row.
void aplicaPadroesNovoCliente(data::DataSet& cliente);

}  // namespace kdv::customers
