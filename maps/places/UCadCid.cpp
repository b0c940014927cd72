/*
 * Edits a city whose data lives in two tables: its own row goes through QueryPri and the base
 * window's save, while the map-file name in CIDADEMAPAS is read and written here with direct
 * statements. Opening or scrolling QueryPri makes leMapa fetch the stored name into mapaGravado_,
 * and mapaDigitado compares typing against it to enable the save button. Saving checks the fields,
 * stores the city, then stores the name under the city's key, so the city row has to exist first.
 */
#include "maps/places/UCadCid.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/forms/DireitosJanela.h"
#include "core/lib/USQL.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/Lugares.h"
#include "maps/places/UConCid.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/Forms.h"

using kdv::controls::CharCase;
using kdv::data::DataSetState;
using kdv::forms::DireitoJanela;
using kdv::forms::Permissao;

namespace {

const DireitoJanela kDireitos[] = {
    {Permissao::Salvar, "200030001", "300030001"},
    {Permissao::Novo, "200030002", "300030002"},
    {Permissao::Excluir, "200030003", "300030003"},
    {Permissao::Pesquisar, "200030004", "300030004"},
    {Permissao::Imprimir, "200030005", "300030005"},
};

// The states with their country, for the state list.
const QString kSqlEstados = QStringLiteral(
    "SELECT ESTADO.CDUF, CONCAT(ESTADO.DSNOMEUF, ' - ', PAIS.DSNOMEPAIS) AS DSESTADOPAIS "
    "FROM ESTADO (NOLOCK), PAIS (NOLOCK) WHERE ESTADO.CDPAIS = PAIS.CDPAIS "
    "ORDER BY ESTADO.DSNOMEUF, PAIS.DSNOMEPAIS");

}  // namespace

TfrmCadCid::TfrmCadCid(QWidget* owner) : TfrmCadLugar(owner, {"CDCID", kDireitos}) {
    setObjectName(QStringLiteral("frmCadCid"));
    setWindowTitle(QStringLiteral("Cadastro de Cidade"));
    lTitulo->setText(QStringLiteral("Cadastro de Cidade"));

    // Both queries are created before the controls and connections that depend on them: cbEstado
    // lists from qryEstados, and leMapa uses qryMapa as soon as QueryPri opens.
    qryEstados = novaLista("qryEstados", kSqlEstados);
    qryMapa = kdv::maps::novaConsulta(this, "qryMapa");

    auto* grade = new QGridLayout(Panel1);
    dfNomeCid = kdv::maps::novoDBEdit(Panel1, "dfNomeCid", QueryPri, "DSNOMECID", 60);
    dfNomeCid->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(grade, 0, "Nome da Cidade", dfNomeCid, 3);

    cbEstado = new kdv::controls::DBLookupComboBox(Panel1);
    cbEstado->setObjectName(QStringLiteral("cbEstado"));
    cbEstado->setMaximumWidth(kdv::maps::kLarguraNome);
    cbEstado->setDataSource(QueryPri, QStringLiteral("CDUF"));
    cbEstado->setListSource(qryEstados, QStringLiteral("CDUF"), QStringLiteral("DSESTADOPAIS"));
    kdv::maps::poeCampo(grade, 1, "Estado", cbEstado, 3);

    dfDDD = kdv::maps::novoDBEdit(Panel1, "dfDDD", QueryPri, "NRDDD", 2);
    // Digits only; a letter typed is simply not taken.
    dfDDD->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), dfDDD));
    kdv::maps::poeCampo(grade, 2, "DDD", dfDDD, 1);
    dfSigla = kdv::maps::novoDBEdit(Panel1, "dfSigla", QueryPri, "DSSIGLACIDADE", 10);
    dfSigla->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(grade, 3, "Sigla", dfSigla, 1);
    cbCapital = new kdv::controls::DBCheckBox(Panel1);
    cbCapital->setObjectName(QStringLiteral("cbCapital"));
    cbCapital->setText(QStringLiteral("Capital"));
    // FLCAPINT holds 1 for a capital and 0 otherwise; these texts have to match what the column
    // stores.
    cbCapital->setValueChecked(QStringLiteral("1"));
    cbCapital->setValueUnchecked(QStringLiteral("0"));
    cbCapital->setDataSource(QueryPri, QStringLiteral("FLCAPINT"));
    grade->addWidget(cbCapital, 3, 2);

    const auto par = kdv::maps::novoParCoordenadas(Panel1, "Coordenada da Cidade: ", QueryPri,
                                                   "VLLAT", "VLLONG");
    strCalcLat = par.latitude;
    strCalcLong = par.longitude;
    grade->addWidget(par.grupo, 4, 0, 1, 4);

    dfMapa = kdv::maps::novoEditMaiusculas(Panel1, "dfMapa", 100);
    kdv::maps::poeCampo(grade, 5, "Nome do Arquivo de Mapa:", dfMapa, 3);
    grade->setRowStretch(6, 1);
    grade->setColumnStretch(3, 1);
    // textEdited fires for the user's typing alone, so the setText in leMapa and the clear in
    // pbNovoClick do not enable the save button.
    connect(dfMapa, &QLineEdit::textEdited, this, &TfrmCadCid::mapaDigitado);

    PrimeiroCampo = dfNomeCid;
    // Opening and moving both change the city shown, and the map name is not a field of QueryPri,
    // so it has to be fetched again each time.
    connect(QueryPri, &kdv::data::DataSet::afterOpen, this, &TfrmCadCid::leMapa);
    connect(QueryPri, &kdv::data::DataSet::afterScroll, this, &TfrmCadCid::leMapa);
}

void TfrmCadCid::FormCreate() {
    SQLSelect = QStringLiteral("SELECT * FROM CIDADE (NOLOCK)");
    // With positive city codes this selects no row, so the window starts without a city.
    SQLWhere = QStringLiteral(" WHERE CDCID < 0 ");
    auto& updates = QueryPri->updateStatements();
    updates.setInsertSql(QStringLiteral(
        "INSERT INTO CIDADE (CDCID, DSNOMECID, CDUF, NRDDD, DSSIGLACIDADE, FLCAPINT, VLLAT, "
        "VLLONG, DTINCL, DTALTER, CDOP) VALUES (:CDCID, :DSNOMECID, :CDUF, :NRDDD, "
        ":DSSIGLACIDADE, :FLCAPINT, :VLLAT, :VLLONG, :DTINCL, :DTALTER, :CDOP)"));
    // The row is found by OLD_CDCID, the key as it was read. DTINCL is left out so that an edit
    // keeps the inclusion date.
    updates.setModifySql(QStringLiteral(
        "UPDATE CIDADE SET DSNOMECID = :DSNOMECID, CDUF = :CDUF, NRDDD = :NRDDD, "
        "DSSIGLACIDADE = :DSSIGLACIDADE, FLCAPINT = :FLCAPINT, VLLAT = :VLLAT, VLLONG = :VLLONG, "
        "DTALTER = :DTALTER, CDOP = :CDOP WHERE CDCID = :OLD_CDCID"));
    updates.setDeleteSql(QStringLiteral("DELETE FROM CIDADE WHERE CDCID = :OLD_CDCID"));
    // Called last, once the select text and the three update statements are in place.
    TfrmCadLugar::FormCreate();
}

TfrmPesqM2* TfrmCadCid::criaPesquisa() {
    return kdv::forms::Forms::create<TfrmConCid>(this);
}

void TfrmCadCid::pbNovoClick() {
    TfrmCadBaseM1::pbNovoClick();
    // The base may not have reached insert state; then the city shown stays, and so must its map
    // name. Clearing mapaGravado_ makes any name typed for the new city count as a change.
    if (QueryPri->state() == DataSetState::Insert) {
        mapaGravado_.clear();
        dfMapa->clear();
    }
}

bool TfrmCadCid::verificaCampos() {
    struct Campo {
        bool vazio;
        const char* nome;
        QWidget* controle;
    };
    // Listed in the order they are reported: the first empty one gives the message and takes the
    // focus, and the rest wait for the next attempt. A name made of blanks counts as empty, and
    // the coordinates are asked of their editors, not of the fields.
    const Campo campos[] = {
        {QueryPri->fieldByName(QStringLiteral("DSNOMECID")).asString().trimmed().isEmpty(),
         "Nome da Cidade", dfNomeCid},
        {QueryPri->fieldByName(QStringLiteral("CDUF")).isNull(), "Estado", cbEstado},
        {strCalcLat->semCoordenada(), "Latitude", strCalcLat},
        {strCalcLong->semCoordenada(), "Longitude", strCalcLong},
    };
    for (const Campo& c : campos)
        if (c.vazio) {
            Mensagem(QStringLiteral("Campo '%1' deve ser preenchido!").arg(QLatin1String(c.nome)),
                     1);
            kdv::controls::FocaControle(c.controle);
            return false;
        }
    return true;
}

bool TfrmCadCid::cidadeRepetida() {
    // A separate data set, so the record being typed in QueryPri is not disturbed.
    kdv::data::DataSet consulta(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            consulta,
            QStringLiteral("SELECT CDCID FROM CIDADE (NOLOCK) WHERE DSNOMECID = "
                           ":DSNOMECID AND CDUF = :CDUF"),
            {{QStringLiteral("DSNOMECID"),
              QueryPri->fieldByName(QStringLiteral("DSNOMECID")).value()},
             {QStringLiteral("CDUF"), QueryPri->fieldByName(QStringLiteral("CDUF")).value()}}))
        return true;  // the error was shown; nothing is saved on a guess
    // Name and state are compared together: the same city name under another CDUF passes.
    if (consulta.isEmpty())
        return false;
    Mensagem(QStringLiteral("Cidade e Estado já Cadastrado!"), 1);
    return true;
}

void TfrmCadCid::pbSalvaClick() {
    // The short circuit fixes the order: both coordinate editors confirm what was typed before
    // verificaCampos asks them whether a coordinate is there.
    if (!strCalcLat->confirma() || !strCalcLong->confirma() || !verificaCampos())
        return;
    // Taken before salvaBase, because the state afterwards no longer tells whether this save was
    // an insert. The duplicate check is for inserts only; an edited city would find its own row.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    if (inserindo && cidadeRepetida())
        return;
    // Read now: the next new record, ready after an insert, shows no map file.
    const QString mapa = dfMapa->text().trimmed();
    // Only the map file's name may have changed: the base answers that it has nothing to save,
    // and the name is stored all the same.
    const ResultadoSalva salvou = salvaBase();
    // Without an inserted city there is no key to store the map name under.
    if (inserindo && salvou != ResultadoSalva::Gravou)
        return;
    // Sent before the map row is written, so listeners hear of the city even when gravaMapa then
    // fails.
    emit cidadeGravada();
    // The key this save drew: after the insert the window already holds the next new record,
    // and another city of the same operator may have been saved since.
    const int cdCid =
        inserindo ? codigoGerado() : QueryPri->fieldByName(QStringLiteral("CDCID")).value().toInt();
    // On failure the typed name stays in the field and Modificado is not reset.
    if (!gravaMapa(cdCid, mapa))
        return;
    Modificado = false;
    // After an edit this reloads the name as stored; after an insert the state is not Browse, so
    // it empties the field for the next city.
    leMapa();
    pbSalva->setEnabled(false);
}

// The row of the city shown; none while a new city is being typed.
void TfrmCadCid::leMapa() {
    mapaGravado_.clear();
    // The tests run left to right, so the query is sent only for a city being browsed. If one of
    // them fails, the name stays empty, as it does for a city without a map row.
    if (QueryPri->state() == DataSetState::Browse && !QueryPri->isEmpty() &&
        kdv::SelectSQL(
            *qryMapa, QStringLiteral("SELECT MAPA FROM CIDADEMAPAS (NOLOCK) WHERE CDCID = :CDCID"),
            {{QStringLiteral("CDCID"), QueryPri->fieldByName(QStringLiteral("CDCID")).value()}}) &&
        !qryMapa->isEmpty())
        mapaGravado_ = qryMapa->fieldByName(QStringLiteral("MAPA")).asString().trimmed();
    qryMapa->close();
    dfMapa->setText(mapaGravado_);
}

// Statements through ExecuteSQL, so the name is stored in capitals.
bool TfrmCadCid::gravaMapa(int cdCid, const QString& mapa) {
    const kdv::db::Params chave{{QStringLiteral("CDCID"), cdCid}};
    if (!kdv::SelectSQL(
            *qryMapa, QStringLiteral("SELECT MAPA FROM CIDADEMAPAS (NOLOCK) WHERE CDCID = :CDCID"),
            chave))
        return false;
    // Kept in a variable because qryMapa is closed and then reused for the write.
    const bool existe = !qryMapa->isEmpty();
    qryMapa->close();
    // An empty name means no row: an existing one is deleted, and where there is none the call
    // succeeds without writing.
    if (mapa.isEmpty())
        return !existe ||
               kdv::ExecuteSQL(
                   *qryMapa, QStringLiteral("DELETE FROM CIDADEMAPAS WHERE CDCID = :CDCID"), chave);
    const kdv::db::Params valores{{QStringLiteral("CDCID"), cdCid}, {QStringLiteral("MAPA"), mapa}};
    // The row found above decides the statement: a city that had "CENTRO" and gets "SUL" is
    // updated, one without a row gets an insert.
    return kdv::ExecuteSQL(
        *qryMapa,
        existe ? QStringLiteral("UPDATE CIDADEMAPAS SET MAPA = :MAPA WHERE CDCID = :CDCID")
               : QStringLiteral("INSERT INTO CIDADEMAPAS (CDCID, MAPA) VALUES (:CDCID, :MAPA)"),
        valores);
}

// A name that differs from the one stored (none stored: any name) is a change to save; clearing
// a stored name is one too, so that the row can be removed.
void TfrmCadCid::mapaDigitado() {
    // Modificado keeps the button on when other fields changed, even if the name is typed back to
    // the stored one. The trim matches leMapa: with "CENTRO" stored, "CENTRO " is no change.
    pbSalva->setEnabled(Modificado || dfMapa->text().trimmed() != mapaGravado_);
}
