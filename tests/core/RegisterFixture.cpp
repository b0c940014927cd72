/*
 * Gives register-form tests a temporary database with three seeded rows, scripted message boxes
 * and an MDI area, and drives the form through real key and button events. A test calls setUp,
 * builds its fields with the free functions at the end, runs enterAndSave on its data rows and
 * finishes with tearDown. The helpers share one connection, named "db", and one script of box
 * answers.
 */
#include "tests/core/RegisterFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>

#include "core/lib/Parametros.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/MdiHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

namespace kdv::test {

// Both are defined here because the smart-pointer members need their complete types when they are
// destroyed.
RegisterFixture::RegisterFixture() = default;
RegisterFixture::~RegisterFixture() = default;

// The auditColumns text completes the CREATE TABLE and must declare CDOP, which the seed INSERT
// fills. Columns it adds beyond that must accept being left out of the INSERT.
void RegisterFixture::setUp(const QString& auditColumns) {
    inst_ = std::make_unique<TempInstallation>();
    db::Connection::removeAll();
    // On failure this returns from setUp alone, leaving the boxes and the area uncreated.
    QVERIFY(db::EmbeddedEngine::createDatabaseFile(inst_->path("teste.db")));
    db().setConnectionString(
        QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=teste.db")
            .arg(inst_->dir()));
    db().execute(QStringLiteral("CREATE TABLE TESTE (CDTESTE INT NOT NULL PRIMARY KEY, "
                                "NOME VARCHAR(40), %1)")
                     .arg(auditColumns));
    db().execute(
        QStringLiteral("CREATE TABLE LOG_TARV (DSTELA VARCHAR(60), DSLOG1 VARCHAR(4000), "
                       "DSLOG2 VARCHAR(4000), CDOP INT, DTLOG DATETIME, FLOPERACAO CHAR(1), "
                       "DSIP VARCHAR(20), DSUSUARIO VARCHAR(30))"));
    db().execute(
        QStringLiteral("INSERT INTO TESTE (CDTESTE, NOME, CDOP) VALUES "
                       "(1, 'ANA', 3), (2, 'BIA', 3), (3, 'D''ÁVILA', 3)"));
    kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
    boxes_ = std::make_unique<ScriptedMessages>();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1000, 700);
    area_->show();
    forms::MdiHost::attach(area_.get());
}

// Widgets go first, while the boxes and connections still exist; the folder goes last because the
// database file lives in it.
void RegisterFixture::tearDown() {
    area_.reset();
    settle();
    boxes_.reset();
    db::Connection::removeAll();
    inst_.reset();
}

db::Connection& RegisterFixture::db() {
    return db::Connection::named(QStringLiteral("db"));
}

QList<QVariantList> RegisterFixture::rows(const QString& sql) {
    return db().execute(sql).resultSets.value(0).rows;
}

void RegisterFixture::settle() {
    QCoreApplication::processEvents();
    // processEvents does not by itself guarantee delivery of deleteLater requests, so they are
    // flushed explicitly for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RegisterFixture::type(QLineEdit* edit, const QString& text) {
    // Selecting everything makes the keys replace the old text. An empty text sends no keys and
    // changes nothing, hence the separate erase.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void RegisterFixture::erase(QLineEdit* edit) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}

void RegisterFixture::saveCheckColumns() {
    QTest::addColumn<bool>("novo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("stored");
}

// Needs the columns of saveCheckColumns, but leaves "records" and "stored" unread for the caller.
// For nome, a null string leaves the field alone, an empty one erases it and "ANA" types over it.
void RegisterFixture::enterAndSave(QPushButton* pbNovo, QLineEdit* dfCodigo, QLineEdit* obrigatorio,
                                   QPushButton* pbSalva) {
    QFETCH(bool, novo);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, box);
    if (novo)
        pbNovo->click();
    if (!codigo.isEmpty())
        type(dfCodigo, codigo);
    if (!nome.isNull())
        nome.isEmpty() ? erase(obrigatorio) : type(obrigatorio, nome);
    // The answer is queued before the click because the box opens while the click is being
    // handled. Texts starting with "Confirma" get Yes, others Ok.
    boxes_->answer(
        box.startsWith(QLatin1String("Confirma")) ? ui::MsgButton::Yes : ui::MsgButton::Ok, box);
    pbSalva->click();
    checkBoxes();
    QCOMPARE(boxes_->texts(), QStringList{box});
}

void RegisterFixture::checkBoxes() {
    QCOMPARE(boxes_->unexpected(), QStringList());
    // An answer still pending means an expected box never appeared.
    QCOMPARE(boxes_->pending(), 0);
}

// Installs the panel's layout, so the panel must not have one yet. The panel owns both editors.
RegisterFields addRegisterFields(QWidget* panel, data::DataSet* ds) {
    auto* layout = new QVBoxLayout(panel);
    RegisterFields f{new controls::DBEdit(panel), new controls::DBEdit(panel)};
    f.codigo->setObjectName(QStringLiteral("dfCodigo"));
    f.nome->setObjectName(QStringLiteral("dfNome"));
    layout->addWidget(f.codigo);
    layout->addWidget(f.nome);
    f.codigo->setDataSource(ds, QStringLiteral("CDTESTE"));
    f.nome->setDataSource(ds, QStringLiteral("NOME"));
    return f;
}

controls::TvrDBEdit* addRequiredName(QWidget* panel, data::DataSet* ds) {
    auto* edit = new controls::TvrDBEdit(panel);
    edit->setObjectName(QStringLiteral("dfNomeObrigatorio"));
    edit->setCampoObrigatorio(true);
    forms::setHint(edit, QStringLiteral("Nome|Nome do teste"));
    edit->setDataSource(ds, QStringLiteral("NOME"));
    // Relies on the layout made by addRegisterFields, which must have run on this panel first.
    panel->layout()->addWidget(edit);
    // A child added to an already visible parent is not shown at once, so it is shown explicitly.
    edit->show();
    return edit;
}

QLineEdit* addNameCriterion(QWidget* criterios) {
    auto* layout = new QVBoxLayout(criterios);
    auto* nome = new QLineEdit(criterios);
    // Same object name as the register's name editor, so a lookup by name should start from the
    // criteria panel.
    nome->setObjectName(QStringLiteral("dfNome"));
    layout->addWidget(nome);
    return nome;
}

}  // namespace kdv::test
