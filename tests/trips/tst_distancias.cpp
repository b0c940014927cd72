// The vehicle's distance from a city as the operator reads it in two places: the start of a trip
// ("Iniciar Viagem", from the monitoring's last position) and the positions window (from the
// newest reported position). Real coordinates; the expected distance is the great-circle one.

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <memory>

#include "platform/controls/StringGrid.h"
#include "platform/forms/Forms.h"
#include "tests/trips/CicloFixture.h"
#include "trips/UMonitLandMark.h"
#include "trips/UViagInicia.h"

using namespace kdv;
using test::CicloFixture;
using ui::MsgButton;

namespace {

struct Ponto {
    double lat;
    double lng;
};
// Campinas's city centre (the register's point) and two places the vehicle reports from.
constexpr Ponto kCampinas{-22.9056, -47.0608};
constexpr Ponto kJundiai{-23.1864, -46.8842};
constexpr Ponto kCentroCampinas{-22.9056, -47.0568};

// Great-circle distance in km on a sphere of radius 6371 km (the mean Earth radius).
double haversineKm(Ponto a, Ponto b) {
    constexpr double kRaioKm = 6371.0;
    const auto rad = [](double g) { return g * M_PI / 180.0; };
    const double dLat = rad(b.lat - a.lat);
    const double dLng = rad(b.lng - a.lng);
    const double h =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(rad(a.lat)) * std::cos(rad(b.lat)) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * kRaioKm * std::asin(std::sqrt(h));
}

// The program measures on the plane with one factor for both axes; around the tropic that stays
// within 5 % of the great-circle distance.
constexpr double kTolerancia = 0.05;

}  // namespace

class TestDistancias : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void vehicleFromCampinas_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("Jundiaí, 36 km") << kJundiai.lat << kJundiai.lng;
        QTest::newRow("Campinas, 0.4 km") << kCentroCampinas.lat << kCentroCampinas.lng;
    }
    // Both windows put the same position at the same distance from CAMPINAS, the great-circle
    // distance within the tolerance; the start asks only beyond 20 km.
    void vehicleFromCampinas() {
        QFETCH(double, lat);
        QFETCH(double, lng);
        const Ponto veiculo{lat, lng};
        const double esperadoKm = haversineKm(kCampinas, veiculo);

        CicloFixture f;
        f.db.exec("UPDATE CIDADE SET vlLat = :la, vlLong = :lo WHERE cdCid = 1",
                  {{"la", kCampinas.lat}, {"lo", kCampinas.lng}});
        f.db.exec("UPDATE CIDADE SET vlLat = NULL, vlLong = NULL WHERE cdCid = 2");
        f.viagemDaMonitoracao(5);  // from CAMPINAS
        f.insere("monithistpos", {{"cdMonit", test::kMonit},
                                  {"dtPos", test::kAgora.addSecs(-120)},
                                  {"vlLat", lat},
                                  {"vlLong", lng},
                                  {"flTpPos", 2},
                                  {"dtIncl", test::kAgora.addSecs(-90)}});

        // the positions window, the newest position chosen
        std::unique_ptr<TfrmMonitLand> pos(forms::Forms::create<TfrmMonitLand>(nullptr));
        pos->CdMonit = test::kMonit;
        pos->VlLatRef = lat;
        pos->VlLongRef = lng;
        pos->CdViag = 5;
        pos->CdCli = 101;
        pos->CodModulo = 301;
        pos->FlAbertaDaRota = true;
        pos->CarregaPosicoes();
        pos->ckCidade->setChecked(true);
        pos->dfDistancia->setText(QStringLiteral("50"));
        pos->pbPesq->click();
        const QString lugar = pos->grdRefPos->cell(1, 1);
        const QRegularExpression texto(
            QStringLiteral("^(\\d+),(\\d{3}) Km da Cidade CAMPINAS/SP "
                           "\\([A-Z]+\\)$"));
        const auto m = texto.match(lugar);
        QVERIFY2(m.hasMatch(), qPrintable(lugar));
        const double kmPosicoes = (m.captured(1) + u'.' + m.captured(2)).toDouble();
        QVERIFY2(
            std::abs(kmPosicoes - esperadoKm) <= kTolerancia * esperadoKm,
            qPrintable(QStringLiteral("%1 km, great circle %2 km").arg(lugar).arg(esperadoKm)));

        // the start of the trip from the same position
        const bool pergunta = kmPosicoes > 20;
        const QString texto20 = QStringLiteral(
                                    "O veículo está há %1km (+ de 20km) da cidade de ORIGEM. "
                                    "Verifique se a AE que está sendo iniciada não é a de retorno. "
                                    "Confirma o início da viagem?")
                                    .arg(int(kmPosicoes));
        if (pergunta)
            f.caixas.answer(MsgButton::No, texto20);
        std::unique_ptr<TfrmViagInicia> inicio(forms::Forms::create<TfrmViagInicia>(nullptr));
        inicio->CdMonit = test::kMonit;
        inicio->VlUltPosLat = lat;
        inicio->VlUltPosLong = lng;
        QVERIFY(inicio->Inicializa());
        inicio->dfDataIni->setText(QStringLiteral("10/05/2024 09:59:00"));
        inicio->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(), pergunta ? QStringList{texto20} : QStringList());
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), pergunta ? 0 : 1);
    }
};

QTEST_MAIN(TestDistancias)
#include "tst_distancias.moc"
