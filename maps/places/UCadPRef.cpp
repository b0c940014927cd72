/*
 * Editing window for the rows of PONTOREF. The constructor builds the fields and binds them to
 * QueryPri by column name, so what is typed goes into the current record and not into variables of
 * the form. FormCreate then gives the base class the SQL texts and the insert, update and delete
 * statements. Saving goes through pbSalvaClick, which has both coordinate edits confirm their text
 * before the base saves.
 */
#include "maps/places/UCadPRef.h"

#include <QGridLayout>
#include <QGroupBox>

#include "core/forms/DireitosJanela.h"
#include "core/lib/USQL.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/Lugares.h"
#include "maps/places/UConPRef.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/forms/Forms.h"

using kdv::forms::DireitoJanela;
using kdv::forms::Permissao;

namespace {

// Each row ties one action of the window to a pair of right codes. The constructor passes the
// table to the base class together with the key column CDREF.
const DireitoJanela kDireitos[] = {
    {Permissao::Salvar, "200085001", "300087001"},
    {Permissao::Novo, "200085002", "300087002"},
    {Permissao::Excluir, "200085003", "300087003"},
    {Permissao::Pesquisar, "200085004", "300087004"},
    {Permissao::Imprimir, "200085005", "300087005"},
};

}  // namespace

TfrmCadPRef::TfrmCadPRef(QWidget* owner) : TfrmCadLugar(owner, {"CDREF", kDireitos}) {
    setObjectName(QStringLiteral("frmCadPRef"));
    setWindowTitle(QStringLiteral("Cadastro de Pontos de Referência"));
    lTitulo->setText(QStringLiteral("Cadastro de Pontos de Referência"));

    // Created before cbTipo, which takes it as its list source further down.
    qryTipos = novaLista("qryTipos", kdv::maps::kSqlTiposPontoRef);

    auto* grade = new QGridLayout(Panel1);
    dfDescricao = kdv::maps::novoDBEdit(Panel1, "dfDescricao", QueryPri, "DSNOME", 60);
    dfDescricao->setCharCase(kdv::controls::CharCase::Upper);
    kdv::maps::poeCampo(grade, 0, "Descrição do Ponto de Referência", dfDescricao, 2);

    cbTipo = new kdv::controls::DBLookupComboBox(Panel1);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setMaximumWidth(kdv::maps::kLarguraNome);
    cbTipo->setDataSource(QueryPri, QStringLiteral("CDTIPOREF"));
    cbTipo->setListSource(qryTipos, QStringLiteral("CDTIPOREF"), QStringLiteral("DSTIPOREF"));
    kdv::maps::poeCampo(grade, 1, "Tipo de Ponto de Referência", cbTipo, 2);

    const auto par =
        kdv::maps::novoParCoordenadas(Panel1, "Coordenada do Ponto: ", QueryPri, "VLLAT", "VLLONG");
    strCalcLat = par.latitude;
    strCalcLong = par.longitude;
    grade->addWidget(par.grupo, 2, 0, 1, 3);
    grade->setRowStretch(3, 1);
    grade->setColumnStretch(2, 1);

    PrimeiroCampo = dfDescricao;
}

void TfrmCadPRef::FormCreate() {
    SQLSelect = QStringLiteral("SELECT * FROM PONTOREF ");
    // Matches negative codes only, so the window starts without a record as long as the stored
    // codes are not negative.
    SQLWhere = QStringLiteral(" WHERE CDREF<0 ");
    auto& updates = QueryPri->updateStatements();
    updates.setInsertSql(QStringLiteral(
        "INSERT INTO PONTOREF (CDREF, DSNOME, CDTIPOREF, VLLAT, VLLONG, VLKM, CDOP, DTINCL, "
        "DTALTER) VALUES (:CDREF, :DSNOME, :CDTIPOREF, :VLLAT, :VLLONG, :VLKM, :CDOP, :DTINCL, "
        ":DTALTER)"));
    // DTINCL is left out on purpose of the SET list: an edit renews DTALTER, while the inclusion
    // date stays as the insert wrote it. The row is found by the key's old value.
    updates.setModifySql(QStringLiteral(
        "UPDATE PONTOREF SET DSNOME = :DSNOME, CDTIPOREF = :CDTIPOREF, VLLAT = :VLLAT, "
        "VLLONG = :VLLONG, VLKM = :VLKM, CDOP = :CDOP, DTALTER = :DTALTER "
        "WHERE CDREF = :OLD_CDREF"));
    updates.setDeleteSql(QStringLiteral("DELETE FROM PONTOREF WHERE CDREF = :OLD_CDREF"));
    // Called last, so that the base finds the SQL texts and the three statements already set.
    TfrmCadLugar::FormCreate();
}

TfrmPesqM2* TfrmCadPRef::criaPesquisa() {
    return kdv::forms::Forms::create<TfrmConPRef>(this);
}

void TfrmCadPRef::pbSalvaClick() {
    // The test stops at the first refusal: when the latitude is not confirmed the longitude is not
    // asked, and in either case nothing is saved.
    if (strCalcLat->confirma() && strCalcLong->confirma())
        salvaBase();
}
