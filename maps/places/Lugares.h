#pragma once
// Small pieces the windows of places share: their queries on "db", their labelled fields and
// coordinate pair, the criteria text, the change stamp and the key of a new record.

#include <QString>
#include <functional>

#include "core/lib/USQL.h"
#include "platform/controls/DataSetTableModel.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QGroupBox;
class QWidget;

namespace kdv::controls {
class DBEdit;
class DBGrid;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
}

namespace kdv::maps {

class CoordenadaEdit;

// The widest a name's edit or list gets, in pixels.
inline constexpr int kLarguraNome = 420;

// A query on the main database "db", owned by the window.
data::DataSet* novaConsulta(QWidget* janela, const char* nome);

// An edit bound to the field, at most `tamanho` characters (the long ones no wider than a
// usual name).
controls::DBEdit* novoDBEdit(QWidget* pai, const char* nome, data::DataSet* ds, const char* campo,
                             int tamanho);

// The caption in the first column of the row and the control beside it, over `colunas` columns.
void poeCampo(QGridLayout* grade, int linha, const char* rotulo, QWidget* controle, int colunas);

// The latitude and longitude edits ("strCalcLat", "strCalcLong") in a group with its title,
// bound to the two fields of decimal degrees (unbound when ds is null).
struct ParCoordenadas {
    QGroupBox* grupo;
    CoordenadaEdit* latitude;
    CoordenadaEdit* longitude;
};
ParCoordenadas novoParCoordenadas(QWidget* pai, const QString& titulo, data::DataSet* ds,
                                  const char* campoLatitude, const char* campoLongitude);

// The columns of a search's result grid, each as wide as its contents.
void colunasDaPesquisa(controls::DBGrid* grade, const QList<controls::GridColumn>& colunas);

// A search's criteria as the WHERE text: the lines joined with " AND " (JuntaCriterios).
QString textoCriterios(Criterios criterios);

// The radius of a search ("dfRaio", kilometres) in a row with its caption "Raio" and "Km".
struct CampoRaio {
    QLineEdit* edit;
    QHBoxLayout* linha;
};
CampoRaio novoCampoRaio(QWidget* pai);
// The radius typed in kilometres, in metres. An empty or non-numeric text stops the search
// (data::Abort) after the box that names "Raio".
double metrosDoRaio(const QLineEdit* dfRaio);

// A search's list filled afresh: an empty item first (no criterion), then `item` adds one for
// each row of the statement on "db". "Limpar" empties a window's plain lists, so the searches
// fill theirs again after it.
void preencheLista(QComboBox* lista, const QString& sql,
                   const std::function<void(const data::DataSet&)>& item);

// An unbound edit whose typed text goes in capitals.
QLineEdit* novoEditMaiusculas(QWidget* pai, const char* nome, int tamanho);

// The change time of an edited record (DTALTER, when the data set has it).
void carimbaAlteracao(data::DataSet& ds);

// The key of a record being inserted, from the counter of that name (BuscaID on "CONTADOR").
// Answers the key; 0 when the record is not being inserted; -1 when no key could be drawn, after
// "Não foi possível gerar o código para gravar o registro. " CR "Por favor, tente novamente."
// under "Atenção!".
int GeraChave(data::DataSet& ds, const char* campo, const char* contador);

// The reference-point types, for the lists.
inline const QString kSqlTiposPontoRef =
    QStringLiteral("SELECT CDTIPOREF, DSTIPOREF FROM TIPOPTOREF (NOLOCK) ORDER BY DSTIPOREF");

}  // namespace kdv::maps
