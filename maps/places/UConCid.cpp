/*
 * Search window over cities joined to their state and country. Each search turns the two typed
 * criteria into two WHERE texts: SQLWhere for the grid's three-table query and SQLWhereRetorno for
 * the caller, both using the values in ValoresCriterios. Editing a criterion closes the result, so
 * the grid does not show rows that no longer match what is typed. The chosen row goes back by its
 * CDCID.
 */
#include "maps/places/UConCid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "maps/places/Lugares.h"
#include "platform/controls/FormHelpers.h"

TfrmConCid::TfrmConCid(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConCid"));
    setWindowTitle(QStringLiteral("Consulta de Cidade"));
    lNomeTela->setText(QStringLiteral("Consulta de Cidade"));

    auto* grade = new QGridLayout(pnCriterios);
    dfNomeCid = kdv::maps::novoEditMaiusculas(pnCriterios, "dfNomeCid", 60);
    kdv::maps::poeCampo(grade, 0, "Nome da Cidade", dfNomeCid, 1);
    dfSiglaUF = kdv::maps::novoEditMaiusculas(pnCriterios, "dfSiglaUF", 2);
    kdv::maps::poeCampo(grade, 1, "Sigla UF", dfSiglaUF, 1);
    grade->setColumnStretch(2, 1);
    // A changed criterion makes the result stale.
    for (QLineEdit* criterio : {dfNomeCid, dfSiglaUF})
        connect(criterio, &QLineEdit::textChanged, this, [this] {
            // Besides dropping the old rows, the search button becomes the default one, so Enter
            // runs the new search.
            QueryCons->close();
            setDefaultButton(pbPesq);
        });
    connect(pbPesq, &QPushButton::clicked, this,
            [this] { kdv::controls::FocaControle(dfNomeCid); });

    kdv::maps::colunasDaPesquisa(DBGrid1,
                                 {{QStringLiteral("DSNOMECID"), QStringLiteral("Cidade")},
                                  {QStringLiteral("DSSIGLAUF"), QStringLiteral("UF")},
                                  {QStringLiteral("DSNOMEUF"), QStringLiteral("Nome Estado")},
                                  {QStringLiteral("DSNOMEPAIS"), QStringLiteral("Pais")}});
}

void TfrmConCid::FormCreate() {
    TfrmPesqM2::FormCreate();
    // The three tables are listed without join conditions. MontaCriterios puts those into
    // SQLWhere; without them the query would pair every city with every state and country.
    SQLSelect = QStringLiteral(
        "SELECT CIDADE.*, DSSIGLAUF, DSNOMEUF, DSNOMEPAIS FROM CIDADE (NOLOCK), ESTADO (NOLOCK), "
        "PAIS (NOLOCK)");
    SQLOrder = QStringLiteral(" ORDER BY DSNOMECID ");
    SQLOrderRetorno = SQLOrder;
}

// The joins belong to the search's own query; the register reads CIDADE alone with the two
// conditions.
void TfrmConCid::MontaCriterios() {
    kdv::Criterios condicoes;
    if (!dfNomeCid->text().isEmpty()) {
        condicoes.linhas << QStringLiteral("CIDADE.DSNOMECID LIKE :DSNOMECID");
        // Prefix match: typing SAO binds "SAO%", which finds names that begin with SAO but not
        // those that merely contain it.
        condicoes.valores.set(QStringLiteral("DSNOMECID"), dfNomeCid->text() + QLatin1Char('%'));
    }
    if (!dfSiglaUF->text().isEmpty()) {
        // The state is tested through a subquery instead of the joined ESTADO, because this same
        // line also goes into SQLWhereRetorno, where ESTADO is not among the tables.
        condicoes.linhas << QStringLiteral(
            "CIDADE.CDUF IN (SELECT UF.CDUF FROM ESTADO UF WHERE UF.DSSIGLAUF LIKE :DSSIGLAUF)");
        condicoes.valores.set(QStringLiteral("DSSIGLAUF"), dfSiglaUF->text() + QLatin1Char('%'));
    }
    kdv::Criterios proprias{{QStringLiteral("ESTADO.CDPAIS = PAIS.CDPAIS"),
                             QStringLiteral("CIDADE.CDUF = ESTADO.CDUF")},
                            {}};
    // The joins are added to the grid's list only. They bind no values, so the values of condicoes
    // serve both texts.
    proprias.linhas += condicoes.linhas;
    SQLWhere = kdv::maps::textoCriterios(proprias);
    SQLWhereRetorno = kdv::maps::textoCriterios(condicoes);
    ValoresCriterios = condicoes.valores;
}

void TfrmConCid::RetornaSelecao() {
    DevolveChave(QStringLiteral("CDCID"));
}
