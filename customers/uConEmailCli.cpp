/*
 * Searches the e-mail addresses of one customer by carrier and recipient and shows the current
 * row's addresses and non-conformity names in two memos. FormCreate sets the fixed part of the
 * query and the grid columns, and MontaCriterios adds the conditions from the fields, so CdCliente
 * has to be set before a search. Each scroll or open of QueryCons refreshes the memos through
 * mostraLinha. RetornaSelecao hands the chosen key back and positions the opener's dataset on it.
 */
#include "customers/uConEmailCli.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "platform/controls/FormHelpers.h"

TfrmConEmailCli::TfrmConEmailCli(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmConEmailCli"));
    setWindowTitle(QStringLiteral("Consulta e-mail cliente"));
    lNomeTela->setText(QStringLiteral("Consulta e-mails cliente"));
    auto* corpo = new QVBoxLayout(pnCriterios);
    corpo->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QGroupBox(QStringLiteral("Pesquisa:"), pnCriterios);
    corpo->addWidget(grupo);
    auto* grade = new QGridLayout(grupo);
    // Builds one criterion row: label, field and "%" button. The field is the return value and the
    // button comes back through pct, so both members are set by one call.
    const auto edit = [&](const char* nome, const char* rotulo, const char* botao, int linha,
                          QPushButton*& pct) {
        auto* e = new QLineEdit(grupo);
        e->setObjectName(QLatin1String(nome));
        pct = new QPushButton(QStringLiteral("%"), grupo);
        pct->setObjectName(QLatin1String(botao));
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), grupo), linha, 0);
        grade->addWidget(e, linha, 1);
        grade->addWidget(pct, linha, 2);
        // The field pointer is captured by value because the click comes long after this helper's
        // local variables are gone.
        kdv::forms::connectGuarded(pct, this, [e] { PoePercentual(e); });
        // A changed criterion closes the result; the search button is the default again.
        connect(e, &QLineEdit::textEdited, this, [this] {
            QueryCons->close();
            pbPesq->setDefault(true);
        });
        return e;
    };
    dfTransp = edit("dfTransp", "Transportadora", "btnPctTransp", 0, btnPctTransp);
    dfEmail = edit("dfEmail", "E-mail destinatário", "btnPctEmail", 1, btnPctEmail);
    mmEmails = new QPlainTextEdit(grupo);
    mmEmails->setObjectName(QStringLiteral("mmEmails"));
    mmEmails->setReadOnly(true);
    mmNConf = new QPlainTextEdit(grupo);
    mmNConf->setObjectName(QStringLiteral("mmNConf"));
    mmNConf->setReadOnly(true);
    grade->addWidget(new QLabel(QStringLiteral("E-mails destinatários"), grupo), 2, 0);
    grade->addWidget(mmEmails, 3, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Não conformidades"), grupo), 2, 2);
    grade->addWidget(mmNConf, 3, 2);
    // Both signals are needed: scrolling covers a move between rows, opening covers the first row
    // of a new result and clears the memos when there is none.
    connect(QueryCons, &kdv::data::DataSet::afterScroll, this, [this] { mostraLinha(); });
    connect(QueryCons, &kdv::data::DataSet::afterOpen, this, [this] { mostraLinha(); });
}

void TfrmConEmailCli::FormCreate() {
    TfrmPesqM2::FormCreate();
    // Type and customer are inner joins, so an address needs both to be listed. Carrier, cities,
    // states and account manager are outer joins, so an address without them still appears with
    // those columns empty. The last three fields have no grid column but serve mostraLinha and
    // RetornaSelecao.
    SQLSelect = QStringLiteral(
        "SELECT T.dsTipoEmail, O.DSNOMEOP AS dsnomeop, TR.dsNome AS dsNomeTransp, CO.DSNOMECID "
        "AS dsNomeCidOrig, UO.dsSiglaUF AS dsSiglaUfOrig, CD.DSNOMECID AS dsNomeCidDest, "
        "UD.dsSiglaUF AS dsSiglaUfDest, E.cdTpEmail, E.cdEmailCli, E.dsEmail FROM emailcliente E "
        "(NOLOCK) INNER JOIN TipoEmail T (NOLOCK) ON T.CdTpEmail = E.cdTpEmail INNER JOIN CLIENTE "
        "C (NOLOCK) ON C.cdcli = E.CdCli LEFT OUTER JOIN CADASTROPFJ TR (NOLOCK) ON TR.CdPFJ = "
        "E.cdTransp LEFT OUTER JOIN CIDADE CO (NOLOCK) ON CO.cdCid = E.cdCidOrig LEFT OUTER JOIN "
        "CIDADE CD (NOLOCK) ON CD.cdCid = E.cdCidDest LEFT OUTER JOIN estado UO (NOLOCK) ON "
        "UO.cdUF = E.cdUFOrig LEFT OUTER JOIN estado UD (NOLOCK) ON UD.cdUF = E.cdUFDest LEFT "
        "OUTER JOIN OP O (NOLOCK) ON O.CDOP = C.cdOpGerConta");
    SQLOrder = QStringLiteral(" ORDER BY dsTipoEmail");
    QList<kdv::controls::GridColumn> colunas;
    const QList<std::pair<const char*, const char*>> titulos = {
        {"dsTipoEmail", "Tipo de e-mail"},  {"dsnomeop", "Ger. conta"},
        {"dsNomeTransp", "Transportadora"}, {"dsNomeCidOrig", "Cidade origem"},
        {"dsSiglaUfOrig", "U.F. origem"},   {"dsNomeCidDest", "Cidade detino"},
        {"dsSiglaUfDest", "U.F. destino"}};
    // Each field name has to equal a column or alias of the select above.
    for (const auto& [campo, titulo] : titulos) {
        kdv::controls::GridColumn c;
        c.fieldName = QLatin1String(campo);
        c.title = QString::fromUtf8(titulo);
        colunas << c;
    }
    DBGrid1->dataModel()->setColumns(colunas);
}

// Turns "silva" into "%silva". As MontaCriterios adds a "%" at the end, the search then finds the
// text anywhere instead of only at the start. Text that already holds a "%" is left alone, so
// repeated clicks add nothing.
void TfrmConEmailCli::PoePercentual(QLineEdit* edit) {
    if (!edit->text().contains(QLatin1Char('%')))
        edit->setText(QLatin1Char('%') + edit->text());
    edit->setFocus();
    edit->setCursorPosition(int(edit->text().size()));
}

void TfrmConEmailCli::MontaCriterios() {
    // The customer condition is always present, so the search never reaches beyond CdCliente and
    // the joined text is never empty.
    QStringList condicoes{QStringLiteral("E.CdCli = :CDCLI")};
    // Emptied first, so no value from an earlier search remains for a condition that is no longer
    // used.
    ValoresCriterios = {};
    ValoresCriterios.set(QStringLiteral("CDCLI"), CdCliente);
    // An empty field adds no condition. Once a carrier is given, addresses without one drop out,
    // because LIKE on a null name does not match.
    if (!dfTransp->text().isEmpty()) {
        condicoes << QStringLiteral("TR.dsNome LIKE :TRANSP");
        ValoresCriterios.set(QStringLiteral("TRANSP"), dfTransp->text() + QLatin1Char('%'));
    }
    if (!dfEmail->text().isEmpty()) {
        condicoes << QStringLiteral("E.dsEmail LIKE :EMAIL");
        ValoresCriterios.set(QStringLiteral("EMAIL"), dfEmail->text() + QLatin1Char('%'));
    }
    // Holds the bare conditions, without the WHERE keyword.
    SQLWhere = condicoes.join(QStringLiteral(" AND "));
    SQLWhereRetorno = SQLWhere;
}

void TfrmConEmailCli::mostraLinha() {
    // Clearing comes before the check, so an empty or closed result leaves nothing of the previous
    // row on screen.
    mmEmails->clear();
    mmNConf->clear();
    if (!QueryCons->isActive() || QueryCons->isEmpty())
        return;
    mmEmails->setPlainText(QueryCons->fieldByName(QStringLiteral("dsEmail")).asString());
    // The names come from the opener's lists in memory, looked up by e-mail type, not from the
    // query. Without those lists the memo stays empty.
    if (DadosTipoEmailNConf)
        mmNConf->setPlainText(
            DadosTipoEmailNConf
                ->value(QueryCons->fieldByName(QStringLiteral("cdTpEmail")).asInteger())
                .nomes);
}

void TfrmConEmailCli::pbLimpaClick() {
    dfTransp->clear();
    dfEmail->clear();
    // clear() does not raise textEdited, so the result has to be closed explicitly here.
    QueryCons->close();
    dfTransp->setFocus();
}

void TfrmConEmailCli::RetornaSelecao() {
    // In mode "C", or without a current row, nothing is returned and the opener's dataset keeps
    // its position.
    if (Modo == QLatin1Char('C') || !QueryCons->isActive() || QueryCons->isEmpty())
        return;
    // Has to come before the locate below, which relies on ValorChave for the chosen row.
    DevolveChave(QStringLiteral("cdEmailCli"));
    if (DadosEmail)
        DadosEmail->locate({QStringLiteral("cdEmailCli")}, {ValorChave});
}
