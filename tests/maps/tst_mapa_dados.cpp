// The web map's database side: the address search with the embedded geocoding procedure, and
// the map-usage log of a map window.

#include <QWidget>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "maps/web/LogUtilizacaoMapa.h"
#include "maps/web/UPesquisaEnderecoTarv.h"
#include "platform/db/DbError.h"
#include "tests/maps/ScriptedGeocoder.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"

using kdv::maps::LogUtilizacaoMapa;
using kdv::maps::QualMapa;
using kdv::test::ScriptedProcedure;

namespace {

// Runs the address search and the map-usage log against a database built anew for each test run
// and compares whole lists, so order and count matter as much as content. Most tests reach the
// procedures embedded in that database. Others put a scripted procedure in place, to record what
// it is sent, to make it fail or to choose the ids it returns. Each _data method feeds the method
// of the same name, one run per row, and each row gets its own setup and teardown.
const QString kProcedimento = QStringLiteral("CLRRetornaEndereco");

// Candidates as "address | latitude" lines.
QStringList candidatos(const TPesquisaEnderecoTarv& p) {
    QStringList linhas;
    // Keeps the order of the list, so comparing the result also checks the ranking.
    for (const TEndereco& e : p.Lista())
        linhas << e.dsEnderecoCompleto + QStringLiteral(" | ") + e.vlLatitude;
    return linhas;
}

}  // namespace

class TestMapaDados : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    // Declared after the installation, so that even without cleanup it is destroyed before it.
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;

private slots:
    // Runs before every test method and every data row, so no test sees rows left by another;
    // usageLogRows relies on this, since it reads its table without a filter.
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        // The operator code that the usage log must write: the 7 in the expected calls and rows
        // further down.
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        // SÃO JOSÉ is also the start of SÃO JOSÉ DOS CAMPOS, which lets one text name two cities.
        // ITU has no coordinates and so must never become a candidate.
        db_->exec(QStringLiteral(
            "INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL');"
            "INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES "
            "(35, 1, 'SÃO PAULO', 'SP'), (42, 1, 'SANTA CATARINA', 'SC');"
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, vlLat, vlLong) VALUES "
            "(1, 35, 'SÃO PAULO', -23.5505, -46.6333), (2, 35, 'CAMPINAS', -22.9056, -47.0608), "
            "(3, 35, 'SÃO JOSÉ DOS CAMPOS', -23.1794, -45.8869), "
            "(4, 42, 'SÃO JOSÉ', -27.6136, -48.6366), (5, 35, 'ITU', NULL, NULL)"));
        // Two house numbers on one street show the effect of the number on the ranking. The last
        // address matches by name but has no coordinates.
        db_->exec(QStringLiteral(
            "INSERT INTO EnderecoConhecido (cdEndereco, dsEnderecoCompleto, dsRua, nrRua, "
            "dsBairro, dsCidade, dsEstado, dsSiglaEstado, dsPais, vlLatitude, vlLongitude) VALUES "
            "(1, 'Avenida Paulista, 1578 - São Paulo', 'Avenida Paulista', '1578', 'Bela Vista', "
            "'São Paulo', 'São Paulo', 'SP', 'Brasil', -23.561414, -46.655881), "
            "(2, 'Avenida Paulista, 900 - São Paulo', 'Avenida Paulista', '900', 'Bela Vista', "
            "'São Paulo', 'São Paulo', 'SP', 'Brasil', -23.566498, -46.651936), "
            "(3, 'Rua Barão de Jaguara, 1000 - Campinas', 'Rua Barão de Jaguara', '1000', "
            "'Centro', 'Campinas', 'São Paulo', 'SP', 'Brasil', -22.9056, -47.0583), "
            "(4, 'Rua sem lugar', 'Rua sem lugar', '1', NULL, 'Campinas', NULL, 'SP', NULL, "
            "NULL, NULL)"));
    }
    void cleanup() {
        // Must come before the reset below, because the list of unexpected messages lives in
        // boxes_.
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        boxes_.reset();
        db_.reset();
        inst_.reset();
    }

    // Known addresses first (the house number's own first), then the cities named in the text,
    // the longer name first; case, accents and signs do not count.
    void geocoding_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        const QString p1578 = QStringLiteral("Avenida Paulista, 1578 - São Paulo | -23,561414");
        const QString p900 = QStringLiteral("Avenida Paulista, 900 - São Paulo | -23,566498");
        // A city candidate has no stored address text: its label is put together from city, state
        // abbreviation and country. The stored -23.5505 comes back with a decimal comma.
        const QString sp = QStringLiteral("SÃO PAULO - SP, BRASIL | -23,5505");
        // 900 is stored second, yet comes first because the text names that number.
        QTest::newRow("street, number, city")
            << "Avenida Paulista 900 São Paulo" << QStringList{p900, p1578, sp};
        QTest::newRow("other case, no accents, commas")
            << "avenida paulista, 1578, sao paulo" << QStringList{p1578, p900, sp};
        // No city is named here, so no city candidate follows the two addresses.
        QTest::newRow("street alone") << "AVENIDA PAULISTA" << QStringList{p1578, p900};
        // Number 5 fits neither address; both stay, in the order 1578, 900.
        QTest::newRow("unknown number keeps the street")
            << "Avenida Paulista 5 São Paulo" << QStringList{p1578, p900, sp};
        // The known address in Campinas does not appear: naming its city alone is not enough to
        // match it.
        QTest::newRow("unknown street: the city")
            << "Rua Inexistente, Campinas"
            << QStringList{QStringLiteral("CAMPINAS - SP, BRASIL | -22,9056")};
        QTest::newRow("longer city name first")
            << "São José dos Campos"
            << QStringList{QStringLiteral("SÃO JOSÉ DOS CAMPOS - SP, BRASIL | -23,1794"),
                           QStringLiteral("SÃO JOSÉ - SC, BRASIL | -27,6136")};
        QTest::newRow("city without coordinates") << "Itu" << QStringList{};
        QTest::newRow("address without coordinates") << "Rua sem lugar" << QStringList{};
        // "Camp" begins both CAMPINAS and CAMPOS, but only whole words count.
        QTest::newRow("part of a word is no match") << "Camp" << QStringList{};
        // With the signs gone no word is left, and an empty search must find nothing rather than
        // everything.
        QTest::newRow("signs only") << " , - " << QStringList{};
    }
    void geocoding() {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        TPesquisaEnderecoTarv p(QStringLiteral("db"));
        p.Pesquisa(texto);
        QCOMPARE(candidatos(p), esperado);
    }

    void candidateCarriesEveryColumn() {
        TPesquisaEnderecoTarv p(QStringLiteral("db"));
        p.Pesquisa(QStringLiteral("Rua Barão de Jaguara 1000 Campinas"));
        // The known street address and the city of Campinas itself.
        QCOMPARE(p.Count(), 2);
        const TEndereco& e = p.Item(0);
        // Address and city share the latitude -22,9056, so the longitude tells them apart:
        // -47,0583 here, -47,0608 for the city.
        QCOMPARE(QStringList({e.dsRua, e.nrRua, e.dsBairro, e.dsCidade, e.dsEstado, e.dsSiglaEstado,
                              e.dsPais, e.vlLatitude, e.vlLongitude}),
                 QStringList({"Rua Barão de Jaguara", "1000", "Centro", "Campinas", "São Paulo",
                              "SP", "Brasil", "-22,9056", "-47,0583"}));
        const TEndereco& c = p.Item(1);
        QCOMPARE(QStringList({c.dsCidade, c.dsEstado, c.dsSiglaEstado, c.dsPais, c.vlLongitude}),
                 QStringList({"CAMPINAS", "SÃO PAULO", "SP", "BRASIL", "-47,0608"}));
    }

    void apostropheReachesTheProcedureUnchanged() {
        kdv::test::ScriptedGeocoder geo({{QStringLiteral("Rua D'Ávila"), "-1", "-2"}});
        TPesquisaEnderecoTarv p(QStringLiteral("db"));
        p.Pesquisa(QStringLiteral("Rua D'Ávila 10 ' OR 1=1 --"));
        // The text must arrive as one value, with its quotes neither doubled nor cut and the part
        // after them still there.
        QCOMPARE(geo.texts(), QStringList{QStringLiteral("Rua D'Ávila 10 ' OR 1=1 --")});
        QCOMPARE(candidatos(p), QStringList{QStringLiteral("Rua D'Ávila | -1")});
    }

    // Every search replaces the list: nothing found, or a failing call, leaves none of the
    // previous candidates.
    void eachSearchReplacesTheList() {
        TPesquisaEnderecoTarv p(QStringLiteral("db"));
        p.Pesquisa(QStringLiteral("Avenida Paulista"));
        QCOMPARE(p.Count(), 2);
        p.Pesquisa(QStringLiteral("Nenhum Lugar"));
        QCOMPARE(p.Count(), 0);

        // Fills the list again, so that the zero at the end can only come from the failing call.
        p.Pesquisa(QStringLiteral("Avenida Paulista"));
        // Takes the place of the embedded procedure from here to the end of the test, so the
        // search before it still finds its two addresses.
        ScriptedProcedure falha(
            kProcedimento, {QStringLiteral("Endereco")},
            [](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) -> kdv::db::ProcResult {
                throw kdv::db::EngineError(QStringLiteral("CLR falhou"));
            });
        try {
            p.Pesquisa(QStringLiteral("Avenida Paulista"));
            QFAIL("the failing call raised nothing");
        } catch (const kdv::db::DatabaseError& e) {
            // Looks for the engine's text inside the message, which leaves room for other words
            // around it.
            QVERIFY2(e.message().contains(QStringLiteral("CLR falhou")), qPrintable(e.message()));
        }
        QCOMPARE(p.Count(), 0);
    }

    // The usage log: an opening row on show (map kind, window, executable, operator), whose id
    // closes it once on hide or destroy; an id that is not above 0 closes nothing.
    void usageLog_data() {
        QTest::addColumn<QString>("passos");  // s show, h hide, d destroy
        QTest::addColumn<int>("mapa");
        QTest::addColumn<int>("primeiro");  // the first id the log hands back
        QTest::addColumn<QStringList>("chamadas");
        // A line reads action, map kind, opening id, operator, module, window, with "-" for null.
        // An opening has no id yet; a closing sends only action, map kind and id.
        const QString abre1 = QStringLiteral("A 1 - 7 Korvid.exe frmMapa");
        const QString abre2 = QStringLiteral("A 2 - 7 Korvid.exe frmMapa");
        // The destroy after the hide adds no second closing line.
        QTest::newRow("show hide destroy")
            << "shd" << 2 << 41 << QStringList{abre2, QStringLiteral("F 2 41 - - -")};
        QTest::newRow("show destroy")
            << "sd" << 1 << 41 << QStringList{abre1, QStringLiteral("F 1 41 - - -")};
        // Each show opens a row of its own: the first gets 41, the second 42, and each closing
        // carries its own id.
        QTest::newRow("shown twice") << "shshd" << 2 << 41
                                     << QStringList{abre2, QStringLiteral("F 2 41 - - -"), abre2,
                                                    QStringLiteral("F 2 42 - - -")};
        QTest::newRow("never shown") << "d" << 2 << 41 << QStringList{};
        // 1 is the lowest id that still gets closed; the next two rows take the other side of that
        // limit.
        QTest::newRow("id 1") << "shd" << 2 << 1
                              << QStringList{abre2, QStringLiteral("F 2 1 - - -")};
        QTest::newRow("id 0") << "shd" << 2 << 0 << QStringList{abre2};
        QTest::newRow("id -1") << "sd" << 1 << -1 << QStringList{abre1};
    }
    void usageLog() {
        QFETCH(QString, passos);
        QFETCH(int, mapa);
        QFETCH(int, primeiro);
        QFETCH(QStringList, chamadas);
        QStringList feitas;
        int proximo = primeiro;
        // The script holds feitas and proximo by reference, so both are declared before it and
        // outlive it.
        ScriptedProcedure log(
            QStringLiteral("MapsSPGerarLogUtilizacao"),
            {QStringLiteral("acao"), QStringLiteral("qualMapa"), QStringLiteral("cdOp"),
             QStringLiteral("modulo"), QStringLiteral("tela"), QStringLiteral("idAbertura")},
            [&](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& ps) {
                QStringList linha;
                // This list fixes the order of the words in a line, whatever the order of the
                // parameters in the call.
                for (const char* n : {"acao", "qualMapa", "idAbertura", "cdOp", "modulo", "tela"}) {
                    const QVariant v = kdv::db::procParam(ps, QString::fromLatin1(n));
                    linha << (v.isNull() ? QStringLiteral("-") : v.toString());
                }
                feitas << linha.join(u' ');
                kdv::db::ResultSet rs;
                rs.columns.append(kdv::db::Column{QStringLiteral("id"), {}, QMetaType::Int});
                // Only an opening uses up an id; a closing gets 0 back.
                rs.rows.append(QVariantList{linha[0] == u"A" ? proximo++ : 0});
                kdv::db::ProcResult r;
                r.resultSets << rs;
                return r;
            });
        // On the heap, so that step d can destroy it in the middle of the test.
        auto janela = std::make_unique<QWidget>();
        janela->setObjectName(QStringLiteral("frmMapa"));
        // Belongs to the window and goes with it, so uso must not be touched after step d; every
        // row therefore has d as its last step.
        auto* uso = new LogUtilizacaoMapa(janela.get(), QualMapa(mapa));
        for (const QChar passo : passos) {
            if (passo == u's') {
                janela->show();
                QCOMPARE(uso->IdAberturaMapa() > 0, primeiro > 0);
            } else if (passo == u'h') {
                janela->hide();
                // After a closing the id is back at -1. With a first id of 0 or -1 nothing was
                // closed, so nothing is checked.
                if (primeiro > 0)
                    QCOMPARE(uso->IdAberturaMapa(), -1);
            } else {
                janela.reset();
            }
        }
        // Compared after the last step, so a closing sent by the window's destruction is included.
        QCOMPARE(feitas, chamadas);
    }

    // On the embedded procedure itself: the row opened is the row closed.
    void usageLogRows() {
        {
            // The inner block destroys the window before the rows are read: the hide closes the
            // first row, the destruction the second.
            QWidget janela;
            janela.setObjectName(QStringLiteral("TfrmCadPApoio"));
            new LogUtilizacaoMapa(&janela, QualMapa::Web);
            janela.show();
            janela.hide();
            janela.show();
        }
        // Two shows give two rows, both with a closing time; the leading 2 is the stored value of
        // QualMapa::Web.
        QCOMPARE(db_->rows(QStringLiteral(
                     "SELECT flQualMapa, cdOp, dsModulo, dsTela, "
                     "CASE WHEN dtFechamento IS NULL THEN 0 ELSE 1 END FROM LogUtilizacaoMapa "
                     "ORDER BY idAbertura")),
                 (QList<QVariantList>{{2, 7, "Korvid.exe", "TfrmCadPApoio", 1},
                                      {2, 7, "Korvid.exe", "TfrmCadPApoio", 1}}));
    }
};

// Creates the application object that the widgets need. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMapaDados)
#include "tst_mapa_dados.moc"
