/*
 * Prepares the database the trip-window tests work on and drives the consult window for them. The
 * constructor inserts users, customers, persons and places; tests add trips with viagem and then
 * call abre, which opens the window over that data. Inserts go through one statement builder, with
 * or without the identity switch, and the static helpers act on an open window or read its list
 * and grids back as plain values. The fixture owns the window and deletes it before its database
 * goes away. ConectaDemo stands apart: it points the program's "db" connection at a demo
 * installation instead.
 */
#include "tests/trips/ViagensFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "core/lib/Parametros.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "trips/UConsViag.h"

namespace kdv::test {

bool ConectaDemo(const QTemporaryDir& pasta, QString* erro) {
    if (!demo::ensureDemoInstallation(pasta.path(), pasta.filePath("Korvid.INI"), erro))
        return false;
    db::registerEmbeddedProcedures();
    // Connection::named("db") is shared by the whole program, so this setting outlives the call;
    // the demo test ends with Connection::removeAll.
    db::Connection::named("db").setConnectionString(
        QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=KorvidDemo")
            .arg(pasta.filePath("Dados")));
    Parametros().setValue("CODUSR", "1");
    return true;
}

ViagensFixture::ViagensFixture() {
    // Nobody is there to press a button, so each message box takes its default answer; the texts
    // stay readable in caixas.
    caixas.answerAllWithDefault(true);
    Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
    // The groups' codes are not given. The rows below refer to them as 1 and 2, which counts on a
    // new table numbering them in this order.
    db.exec("INSERT INTO grupousuario (dsNomeGrupo) VALUES ('UM'), ('DOIS')");
    db.exec(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, DSNOMEOP) VALUES (7, 1, 'SETE', 'OPERADOR "
        "SETE'), (8, 2, 'OITO', 'OPERADOR OITO')");
    db.exec("INSERT INTO GRUPOUSUARIOCLI (cdGrupo, cdCli) VALUES (1, 101), (1, 102), (2, 103)");
    // Customer 104 has situation 2 and belongs to no group.
    db.exec(
        "INSERT INTO Cliente (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 1), (104, 2)");
    db.exec(
        "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
        "(101, 'J', '11222333000181', 'CLIENTE UM'), (102, 'J', '22333444000181', 'ALFA "
        "CLIENTE'), (103, 'J', '33444555000181', 'CLIENTE TRES'), (104, 'J', '44555666000181', "
        "'CLIENTE CANCELADO'), (1, 'F', '12345678909', 'JOAO DA SILVA'), (2, 'F', '23456789173', "
        "'MARIA SOUZA'), (3, 'F', '34567891228', 'JOSE SEM VIAGEM'), (50, 'J', "
        "'55666777000181', 'TRANSPORTES CINQUENTA'), (211, 'J', '66777888000181', 'RASTREADORA')");
    db.exec("INSERT INTO EmpRastreamento (CdEmpRastrea, flTpRastreador) VALUES (211, 0)");
    db.exec("INSERT INTO Transp (cdTransp) VALUES (50)");
    db.exec("INSERT INTO estado (cdUF, dsNomeUF, dsSiglaUF) VALUES (35, 'SAO PAULO', 'SP')");
    db.exec(
        "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (1, 35, 'CAMPINAS'), (2, 35, "
        "'SANTOS')");
    db.exec(
        "INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (1, 'ROTA MAPA', 1), (2, 'ROTA "
        "WEB', 2)");
    db.exec(
        "INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'CARNES'), (2, 'CEREAIS'), (3, "
        "'BEBIDAS')");
}

ViagensFixture::~ViagensFixture() {
    // The body of the destructor runs before the members are destroyed, so the window goes while
    // the database and the scripted dialogs still exist. The QPointer is null if a test has
    // already deleted the window, and deleting null does nothing.
    delete janela_.data();
}

void ViagensFixture::viagem(int cdViag, const QVariantHash& colunas) const {
    QVariantHash c = colunas;
    c.insert(QStringLiteral("cdViag"), cdViag);
    // The key is compared by case: a caller has to write "CdCli" exactly, since "cdCli" would
    // leave this default in place and name the column twice.
    if (!c.contains(QStringLiteral("CdCli")))
        c.insert(QStringLiteral("CdCli"), 101);
    insere(QStringLiteral("VIAGEM"), c);
}

namespace {

// The INSERT of a row of the table with the given columns, and its parameters.
std::pair<QString, db::Params> insercao(const QString& tabela, const QVariantHash& colunas) {
    // The hash has no fixed order, but names and markers are built in the same pass and so stay
    // paired. For table T with cdViag 5 and cdProd 2 the result is "INSERT INTO T (cdViag,cdProd)
    // VALUES (:cdViag,:cdProd)", or both lists swapped. Values travel as parameters; table and
    // column names go into the text as they are.
    QStringList nomes, valores;
    db::Params params;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        valores << u':' + it.key();
        params.set(it.key(), it.value());
    }
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, nomes.join(u','), valores.join(u',')),
            params};
}

}  // namespace

void ViagensFixture::insere(const QString& tabela, const QVariantHash& colunas) const {
    const auto [sql, params] = insercao(tabela, colunas);
    db.exec(sql, params);
}

void ViagensFixture::insereComIdentidade(const QString& tabela, const QVariantHash& colunas) const {
    const auto [sql, params] = insercao(tabela, colunas);
    // The switch holds for the session and for one table at a time, so it is turned on and off in
    // the same batch as the insert. The two-argument arg replaces both markers in one pass, so a
    // "%1" inside sql would be left alone.
    db.exec(QStringLiteral("SET IDENTITY_INSERT %1 ON\n%2\nSET IDENTITY_INSERT %1 OFF")
                .arg(tabela, sql),
            params);
}

QStringList ViagensFixture::linhas(const QString& sql, const db::Params& params,
                                   const QString& nulo) const {
    // With the default nulo a NULL and an empty text read the same. A test that must tell them
    // apart passes a mark: with "-", the row (5, NULL, 'SP') reads "5|-|SP".
    QStringList r;
    for (const QVariantList& linha : db.rows(sql, params)) {
        QStringList valores;
        for (const QVariant& v : linha)
            valores << (v.isNull() ? nulo : v.toString());
        r << valores.join(u'|');
    }
    return r;
}

TfrmConsAutEmb* ViagensFixture::abre() {
    // One window at a time: a second call destroys the first, and pointers or references a test
    // kept to it dangle.
    delete janela_.data();
    janela_ = forms::Forms::create<TfrmConsAutEmb>(nullptr);
    janela_->setProperty("CodModulo", 20);
    // shown and active, as the operator has it: shortcuts and focus work
    janela_->show();
    janela_->activateWindow();
    // Activation is asynchronous. If it does not come the test goes on with a warning, which then
    // helps to explain a failure about focus or shortcuts.
    if (!QTest::qWaitForWindowActive(janela_))
        qWarning("the window did not become active");
    return janela_;
}

QList<int> ViagensFixture::listadas(const TfrmConsAutEmb& w) {
    QList<int> codigos;
    // Rows are read by index, so the current record stays where the test put it. An inactive query
    // gives an empty list, the same as a search that found nothing.
    data::DataSet& q = *w.QueryCons;
    if (!q.isActive())
        return codigos;
    const int coluna = q.fieldByName(QStringLiteral("cdViag")).index();
    for (int r = 0; r < q.rowCount(); ++r)
        codigos << q.valueAt(r, coluna).toInt();
    return codigos;
}

void ViagensFixture::escolheCliente(TfrmConsAutEmb& w, int cdCli) {
    // The click comes first because it fills the combo. A customer that is not in it makes
    // findData return -1, which clears the selection.
    w.btnClientes->click();
    w.cmbCli->setCurrentIndex(w.cmbCli->findData(cdCli));
}

void ViagensFixture::periodo(TfrmConsAutEmb& w, const QString& inicio, const QString& fim) {
    w.dfDataIni->setText(inicio);
    w.dfDataFim->setText(fim);
}

QStringList ViagensFixture::linhasGrade(const controls::DBGrid* g) {
    QStringList r;
    // Cells come from the model, so columns hidden in the view are included.
    const auto* m = g->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < m->columnCount(); ++j)
            c << m->index(i, j).data().toString();
        r << c.join(u'|');
    }
    return r;
}

}  // namespace kdv::test
