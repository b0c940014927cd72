/*
 * Builds the surroundings in which place windows are tested and plays the operator in them. setUp
 * seeds a new database and the shared parameters, then puts up the MDI area that open relies on;
 * the typing and choosing helpers drive a window's widgets, and the checking helpers compare the
 * outcome. setUp has to run before the members that use the database, the boxes or the area, and
 * tearDown drops these in the reverse order. A failed check inside a helper returns from that
 * helper only, so the calling test function goes on.
 */
#include "tests/maps/PlacesFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>

#include "core/forms/UCadBaseM1.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "maps/places/RegistraJanelas.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

namespace kdv::test {

// A partly checked item is left out, since its state is not Qt::Checked.
QStringList marcados(const QListWidget* lista) {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->text();
    return out;
}

// Constructor and destructor are defined here because the header only forward-declares the classes
// its unique_ptr members hold; deleting them needs the complete types included above.
PlacesFixture::PlacesFixture() = default;
PlacesFixture::~PlacesFixture() = default;

void PlacesFixture::setUp() {
    inst_ = std::make_unique<TempInstallation>();
    db_ = std::make_unique<FreshDatabase>();
    exec(QStringLiteral(
        "INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL'), (3, 'PARAGUAI')"));
    exec(QStringLiteral(
        "INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (35, 1, 'SÃO PAULO', 'SP'), "
        "(33, 1, 'RIO DE JANEIRO', 'RJ'), (42, 1, 'SANTA CATARINA', 'SC'), "
        "(902, 3, 'ALTO PARANÁ', 'AP')"));
    // Two names begin with SÃO JOSÉ, one in state 35 and one in state 42, so a search by the start
    // of the name can meet both.
    exec(QStringLiteral(
        "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD, vlLat, vlLong, CdOp) VALUES "
        "(3550308, 35, 'SÃO PAULO', '11', -23.5505, -46.6333, 3), "
        "(3509502, 35, 'CAMPINAS', '19', -22.9056, -47.0608, 3), "
        "(3549904, 35, 'SÃO JOSÉ DOS CAMPOS', '12', -23.1794, -45.8869, 3), "
        "(4216602, 42, 'SÃO JOSÉ', '48', -27.6136, -48.6366, 3), "
        "(3304557, 33, 'RIO DE JANEIRO', '21', -22.9068, -43.1729, 3)"));
    exec(QStringLiteral("INSERT INTO CIDADEMAPAS (CDCID, MAPA) VALUES (3509502, 'CAMPINAS')"));
    exec(
        QStringLiteral("INSERT INTO tipoPtoRef (cdtiporef, dstiporef) VALUES "
                       "(1, 'POSTO POLICIAL'), (2, 'PEDÁGIO'), (3, 'BALANÇA')"));
    exec(QStringLiteral(
        "INSERT INTO PontoRef (cdref, dsnome, cdtiporef, vllat, vllong, vlkm, cdop) VALUES "
        "(1, 'PEDÁGIO CAIEIRAS', 2, -23.3608, -46.7736, 26, 3), "
        "(2, 'PEDÁGIO VALINHOS', 2, -22.9831, -46.9942, 82, 3), "
        "(3, 'POSTO PRF GUARULHOS', 1, -23.4389, -46.4861, 210, 3), "
        "(4, 'PEDÁGIO DA IMIGRANTES', 2, -23.8000, -46.5500, 31, 3), "
        "(5, 'BALANÇA DE SUMARÉ', 3, -22.8411, -47.2172, 107, 3)"));
    // Both counters start above the codes seeded here: the highest city is 4216602 and the highest
    // reference point 5.
    exec(QStringLiteral(
        "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDCID', 5000000), ('CDREF', 100)"));
    // The parameters outlive a test, so they are set again each time; a test may log in another
    // operator by changing CODUSR.
    Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
    Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
    grant({});
    lib::setPausaBuscaID([](int) {});
    maps::places::registraJanelas();
    boxes_ = std::make_unique<ScriptedMessages>();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1000, 700);
    area_->show();
    // Keyboard focus needs an active window, and the typing helpers call setFocus before they send
    // keys.
    QApplication::setActiveWindow(area_.get());
    forms::MdiHost::attach(area_.get());
}

void PlacesFixture::tearDown() {
    // The area goes first and settle runs the deletions still queued, while the boxes and the
    // database that a closing window might use are still there.
    area_.reset();
    settle();
    boxes_.reset();
    db_.reset();
    inst_.reset();
}

// Returns null when the registry makes no window for the name. The properties must be set before
// Inicializa, which is called by name and directly, so it has finished when the window is brought
// to the front.
forms::Form* PlacesFixture::open(const char* className, int codModulo, const char* keyProperty,
                                 int key) {
    forms::Form* w = forms::WindowRegistry::create(QLatin1String(className), nullptr);
    if (!w)
        return nullptr;
    w->setProperty("CodModulo", codModulo);
    if (keyProperty) {
        w->setProperty("FlModo", QStringLiteral("C"));
        w->setProperty(keyProperty, key);
    }
    QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
    forms::MdiHost::current()->bringToFront(w);
    return w;
}

void PlacesFixture::grant(const QStringList& codes) {
    ListaDireitosAcesso() = codes;
}

QList<QVariantList> PlacesFixture::rows(const QString& sql) const {
    return db_->rows(sql);
}

void PlacesFixture::exec(const QString& sql) const {
    db_->exec(sql);
}

// Selecting everything makes the first key replace the old text. An empty text sends no key and so
// leaves the old content in place.
void PlacesFixture::type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Letters beyond ASCII ("ã", "í") go as key events carrying their text.
    for (const QChar c : text)
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void PlacesFixture::typeCoordinate(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    // Separators are dropped because the mask supplies them: 23-33-01 S is typed as 233301S.
    QString keys;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            keys += c;
    QTest::keyClicks(edit, keys);
}

void PlacesFixture::choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit combo->activated(i);
}

void PlacesFixture::settle() {
    QCoreApplication::processEvents();
    // processEvents may leave objects given to deleteLater waiting, so their deletion is forced
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PlacesFixture::shown(std::initializer_list<const QWidget*> widgets) {
    QString out;
    // isHidden looks at the widget's own state, so one that is merely inside a parent not yet
    // shown still counts as "1".
    for (const QWidget* w : widgets)
        out += w->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
    return out;
}

void PlacesFixture::checkRights(TfrmCadBaseM1* w, const QString& mostrados, bool imprime,
                                QLineEdit* campo, const char* coluna, const QString& antes) {
    QCOMPARE(shown({w->pbSalva, w->pbNovo, w->pbExclui, w->pbPesquisa}), mostrados);
    QCOMPARE(w->PermiteImprimir, imprime);
    // The first digit stands for pbSalva: "1010" expects typing to start an edit, "0101" expects
    // the row to stay in Browse.
    const bool edita = mostrados.startsWith(u'1');
    type(campo, QStringLiteral("outro"));
    QCOMPARE(w->QueryPri->state(), edita ? data::DataSetState::Edit : data::DataSetState::Browse);
    QCOMPARE(w->QueryPri->fieldByName(QLatin1String(coluna)).asString(),
             edita ? QStringLiteral("OUTRO") : antes);
}

void PlacesFixture::checkBoxes() {
    QCOMPARE(boxes_->unexpected(), QStringList());
    QCOMPARE(boxes_->pending(), 0);
}

// Gives twelve rows, tagged from "N -1" to "O 1"; call it from a test's _data function.
void PlacesFixture::linhasDeBorda() {
    QTest::addColumn<char>("borda");
    QTest::addColumn<int>("passo");
    for (char borda : {'N', 'S', 'L', 'O'})
        for (int passo : {-1, 0, 1})
            QTest::addRow("%c %d", borda, passo) << borda << passo;
}

std::pair<double, double> PlacesFixture::naBorda(double lat, double lon, double km, char borda,
                                                 int passo, double desvio) {
    // For 10 km the half side is 10000 / 105984, about 0.094354 degrees, the same for latitude and
    // longitude. Any letter other than N, S or L ends in the west case.
    const double d = km * 1000 / 105984;
    const double alem = passo * 1e-6;
    if (borda == 'N')
        return {lat + d + alem, lon + desvio};
    if (borda == 'S')
        return {lat - d - alem, lon + desvio};
    if (borda == 'L')
        return {lat + desvio, lon + d + alem};
    return {lat + desvio, lon - d - alem};
}

void PlacesFixture::apoioNaBorda(int cdCid, double km, char borda, int passo, double desvio) const {
    const auto cidade =
        rows(QStringLiteral("SELECT VLLAT, VLLONG FROM CIDADE WHERE CDCID = %1").arg(cdCid));
    QCOMPARE(cidade.size(), 1);
    const auto [lat, lon] =
        naBorda(cidade[0][0].toDouble(), cidade[0][1].toDouble(), km, borda, passo, desvio);
    // Seventeen significant digits bring a double back unchanged, so the step of a millionth
    // survives the SQL text. The row's cdcid stays 3550308 whichever city gave the centre.
    exec(QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, "
                        "vllong, flativo, flsituacao) VALUES (9, 'BORDA', 1, 3550308, %1, %2, 1, "
                        "3)")
             .arg(QString::number(lat, 'g', 17), QString::number(lon, 'g', 17)));
}

}  // namespace kdv::test
