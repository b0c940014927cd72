// The support-point search with its criteria, hand-back and exports, the customers of a point,
// and the Autotrac reference files of the search and of the register's single point.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "core/forms/UCadBaseM1.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/ReferenciasAutotrac.h"
#include "maps/places/UConPApoio.h"
#include "maps/places/UPApoioQualCli.h"
#include "platform/controls/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"

using kdv::maps::OrigemAutotrac;
using kdv::ui::MsgButton;

// A register over PONTOAPOIO that searches through TfrmConPApoio, as the support-point register
// does: enough to see what it reads from the search's hand-back.
class RegistroApoio : public TfrmCadBaseM1 {
    Q_OBJECT
public:
    explicit RegistroApoio(QWidget* owner = nullptr) : TfrmCadBaseM1(owner) {}
    // The two SQL parts must be set before the base FormCreate runs, which takes them from there.
    // The condition matches none of the fixture's points, whose codes run from 1 to 5, so rows
    // that a test later finds in QueryPri come from the search's hand-back and not from the
    // opening.
    void FormCreate() override {
        SQLSelect = QStringLiteral("SELECT * FROM PONTOAPOIO ");
        SQLWhere = QStringLiteral(" WHERE CDAPOIO < 0 ");
        TfrmCadBaseM1::FormCreate();
    }
    // The base class decides first whether a search may start; on false no window is created.
    // Otherwise the search is created with this register as owner and passed to mostraPesquisa,
    // after which pesquisa() picks it up from FormPesquisa.
    bool pbPesquisaClick() override {
        if (!TfrmCadBaseM1::pbPesquisaClick())
            return false;
        mostraPesquisa(kdv::forms::Forms::create<TfrmConPApoio>(this));
        return true;
    }
};

namespace {

// Reads by row index through a const reference, so the dataset's current row stays where it is;
// criteria() relies on that when it calls this between last() and the selection.
QStringList nomes(const kdv::data::DataSet& ds) {
    QStringList n;
    for (int r = 0; r < ds.rowCount(); ++r)
        n << ds.valueAt(r, ds.fieldByName(QStringLiteral("DSFANTASIA")).index()).toString();
    return n;
}

// Opened without the Text flag so that the bytes come back untouched: the checks on CR LF and on
// Windows-1252 bytes need the file exactly as written.
QByteArray le(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The texts of the elements of that name, in document order; the document must be well formed.
QStringList elementos(const QByteArray& xml, const QString& nome) {
    // The reader decodes by the document's own XML declaration and undoes escapes, so callers
    // compare plain text. readElementText moves on to the closing tag, which means an element of
    // the same name nested inside is merged into the outer text instead of being listed.
    QXmlStreamReader r(xml);
    QStringList out;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == nome)
            out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    // A parse error becomes one more entry in the list, so a comparison with the expected texts
    // fails and shows the reason, even when the texts read before the error were right.
    if (r.hasError())
        out << QStringLiteral("ERRO: ") + r.errorString();
    return out;
}

}  // namespace

// Each test opens the register, reaches the search through the register's own button, and then
// works on the widgets as a user would. Message boxes and file names are scripted before the click
// that needs them, because the dialogs are answered while that click is still running; checkAll()
// afterwards confirms that the script was used up. The tests at the end call the export functions
// directly, without a window.
class TestPApoio : public kdv::test::PlacesFixture {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;
    // Target folder of the exports, new for each test, so a look at its contents shows only what
    // that test wrote.
    std::unique_ptr<QTemporaryDir> dir_;

    // The name must be the one init() registers, since the window is opened by it.
    RegistroApoio* registro() { return open<RegistroApoio>("RegistroApoio", 20); }
    // Goes through the register's button so that the hand-back path is the real one. The cast
    // gives null when the search was refused or is of another class.
    TfrmConPApoio* pesquisa(RegistroApoio* w) {
        w->pbPesquisa->click();
        return qobject_cast<TfrmConPApoio*>(w->FormPesquisa.data());
    }
    // Fails on a file request that nobody scripted and on a scripted answer that nobody asked for.
    // A failing QCOMPARE returns from this helper only: the test is marked as failed, but its body
    // carries on.
    void checkAll() {
        checkBoxes();
        QCOMPARE(files_->unexpected(), QStringList());
        QCOMPARE(files_->pending(), 0);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row may
    // change the tables without affecting the next one. The register class has to be registered
    // here, before registro() opens it by name.
    void init() {
        setUp();
        kdv::forms::WindowRegistry::registerClass<RegistroApoio>(QStringLiteral("RegistroApoio"));
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        dir_ = std::make_unique<QTemporaryDir>();
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO'), "
            "(2, 'RESTAURANTE')"));
        // Campinas is at -22.9056, -47.0608; 5 km make a box of 0.0471769 degrees.
        // Points and route rows go in out of code order: orders come from the queries alone.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, nrcgc, flsituacao, cdtipoapoio, dsrua, "
            "nrnum, nrfone1, cdcid, vllat, vllong, flativo) VALUES "
            "(5, 'POSTO RIO', NULL, 4, 1, NULL, NULL, NULL, 3304557, -22.9068, -43.1729, 1), "
            "(2, 'AUTO POSTO CAMPINAS', '11222444000100', 1, 1, NULL, NULL, NULL, 3550308, "
            "-22.9300, -47.0300, 1), "
            "(1, 'AUTO POSTO BANDEIRANTES', '11222333000181', 3, 1, 'ROD. BANDEIRANTES   ', "
            "'95', '1932320000', 3509502, -22.9000, -47.0600, 1), "
            "(3, 'RESTAURANTE & CIA', '99888777000155', 3, 2, 'RUA (A) [B] {C} *D*', '1', "
            "'19-3232@#', 3509502, -22.9600, -47.0600, 1), "
            "(4, 'AUTO POSTO INATIVO', NULL, 3, 1, NULL, NULL, NULL, 3509502, -22.9056, "
            "-47.0608, 0)"));
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (101, 'BOA MESA'), "
            "(102, 'HORIZONTE'), (103, 'NOVA ERA'), (104, 'SANTA RITA'), (105, 'ARCO IRIS')"));
        // Customer 103 is the inactive one. It also has an active route through point 3, so only
        // its own situation can keep it out of customersOfAPoint().
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), "
                           "(103, 0), (104, 1), (105, 1)"));
        // Customer 101 has one active and one inactive route, 105 only an inactive one, and 102
        // and 104 none. The export tests depend on these gaps, and two of them add the route that
        // a case needs.
        exec(
            QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES (101, 1, 1), "
                           "(101, 2, 0), (103, 1, 1), (105, 3, 0)"));
        // Route 1 of customer 101 holds the four active points, stored in the order 5, 2, 3, 1, so
        // an export that skipped its sorting would show. Point 4 is only on that customer's
        // inactive route.
        exec(QStringLiteral(
            "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, FLPARADA) VALUES "
            "(4, 101, 1, 5, 1), (2, 101, 1, 2, 1), (3, 101, 1, 3, 2), (1, 101, 1, 1, 1), "
            "(5, 101, 2, 4, 1), (6, 103, 1, 3, 1), (7, 105, 3, 3, 1)"));
        // Customers 102 and 104 use points through their own list only, which counts for the
        // customers of a point but not for the export.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio) VALUES (102, 3), "
                           "(104, 1)"));
    }
    // Undoes init() in reverse. Releasing dir_ deletes the folder together with the files exported
    // into it.
    void cleanup() {
        files_.reset();
        dir_.reset();
        tearDown();
    }

    // Each criterion alone: the rows found, the condition in both lists (or in the search's own
    // only), the values bound, and the register reading exactly the rows the search showed.
    void criteria_data() {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("linha");    // the condition in the search's own list
        QTest::addColumn<QString>("retorno");  // in the list handed back; empty: none
        // Typed in lower case by criteria(), while the value bound is expected in upper case with
        // the wildcard added: "auto posto" becomes "AUTO POSTO%". The inactive point 4 has the
        // same prefix and must stay out.
        QTest::newRow("name prefix")
            << "nome" << QStringList{"AUTO POSTO BANDEIRANTES", "AUTO POSTO CAMPINAS"}
            << "DSFANTASIA LIKE :DSFANTASIA"
            << "DSFANTASIA LIKE :DSFANTASIA";
        // The prefix 112223 is just long enough to part 11222333000181 from 11222444000100.
        QTest::newRow("CNPJ prefix")
            << "cnpj" << QStringList{"AUTO POSTO BANDEIRANTES"} << "NRCGC LIKE :NRCGC"
            << "NRCGC LIKE :NRCGC";
        // The search's list names the table, while the list handed back carries the bare column,
        // as the register's SELECT reads PONTOAPOIO alone.
        QTest::newRow("city by code")
            << "cidade" << QStringList{"AUTO POSTO BANDEIRANTES", "RESTAURANTE & CIA"}
            << "PONTOAPOIO.CDCID = :CDCID"
            << "CDCID = :CDCID";
        // With a radius the box replaces the city code: point 2 comes in from another city and
        // point 3, though in Campinas, drops out.
        QTest::newRow("city, 5 km box")
            << "cidade5" << QStringList{"AUTO POSTO BANDEIRANTES", "AUTO POSTO CAMPINAS"}
            << "PONTOAPOIO.VLLAT BETWEEN"
            << "PONTOAPOIO.VLLAT BETWEEN";
        QTest::newRow("type") << "tipo" << QStringList{"RESTAURANTE & CIA"}
                              << "CDTIPOAPOIO = :CDTIPOAPOIO"
                              << "CDTIPOAPOIO = :CDTIPOAPOIO";
        // 22:54:20 S is 22 + 54/60 + 20/3600 = 22.90556 and 47:03:39 O is 47.06083, both negative.
        // That is the city's own point to four decimals, so the same two rows are expected as for
        // the 5 km box around the city.
        QTest::newRow("typed coordinates, 5 km")
            << "coordenadas" << QStringList{"AUTO POSTO BANDEIRANTES", "AUTO POSTO CAMPINAS"}
            << "PONTOAPOIO.VLLONG BETWEEN"
            << "PONTOAPOIO.VLLONG BETWEEN";
        QTest::newRow("Liberado alone")
            << "liberado" << QStringList{"AUTO POSTO BANDEIRANTES", "RESTAURANTE & CIA"}
            << "FLSITUACAO IN (:FLSITUACAO3)"
            << "FLSITUACAO IN (:FLSITUACAO3)";
        // The state is a column of CIDADE, which the register's SELECT does not read, so this
        // condition cannot be handed back. The empty last column tells criteria() to skip the
        // checks that need it.
        QTest::newRow("state, own list only")
            << "estado" << QStringList{"POSTO RIO"} << "CIDADE.CDUF = :CDUF"
            << "";
    }
    void criteria() {
        QFETCH(QString, criterio);
        QFETCH(QStringList, found);
        QFETCH(QString, linha);
        QFETCH(QString, retorno);
        auto* w = registro();
        auto* s = pesquisa(w);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Consulta de Ponto de Apoio"));
        // Each branch fills in only its own criterion. The last one takes whatever name is left,
        // at present "estado", so a new data row needs a branch of its own or it would silently
        // test the state.
        if (criterio == QLatin1String("nome"))
            type(s->dfNomeFantasia, QStringLiteral("auto posto"));
        else if (criterio == QLatin1String("cnpj"))
            QTest::keyClicks(s->dfCNPJ, QStringLiteral("112223"));
        else if (criterio.startsWith(QLatin1String("cidade"))) {
            choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
            if (criterio == QLatin1String("cidade5"))
                type(s->dfRaio, QStringLiteral("5"));
        } else if (criterio == QLatin1String("tipo"))
            choose(s->cbTipo, QStringLiteral("RESTAURANTE"));
        else if (criterio == QLatin1String("coordenadas")) {
            typeCoordinate(s->edLatitude, QStringLiteral("22:54:20(S)"));
            typeCoordinate(s->edLongitude, QStringLiteral("047:03:39(O)"));
            type(s->dfRaio, QStringLiteral("5"));
        } else if (criterio == QLatin1String("liberado"))
            s->cbLiberado->setChecked(true);
        else
            choose(s->cbEstado, QStringLiteral("RIO DE JANEIRO"));
        s->pbPesq->click();
        checkAll();
        QCOMPARE(nomes(*s->QueryCons), found);
        QCOMPARE(s->focusWidget(), s->dfNomeFantasia);
        QVERIFY(s->SQLWhere.contains(linha));
        QVERIFY(s->SQLWhere.contains(QStringLiteral("PONTOAPOIO.FLATIVO = 1")));
        QVERIFY(s->SQLWhereRetorno.contains(QStringLiteral("PONTOAPOIO.FLATIVO = 1")));
        // A condition on CIDADE in the list handed back would break the register's query, which
        // has only PONTOAPOIO in its FROM. The bare CDCID column does not contain that word and
        // passes.
        QVERIFY(!s->SQLWhereRetorno.contains(QStringLiteral("CIDADE")));
        if (!retorno.isEmpty())
            QVERIFY(s->SQLWhereRetorno.contains(retorno));

        const auto& v = s->ValoresCriterios;
        if (criterio == QLatin1String("nome"))
            QCOMPARE(v.value(QStringLiteral("DSFANTASIA")).toString(),
                     QStringLiteral("AUTO POSTO%"));
        if (criterio == QLatin1String("cnpj"))
            QCOMPARE(v.value(QStringLiteral("NRCGC")).toString(), QStringLiteral("112223%"));
        if (criterio == QLatin1String("cidade"))
            QCOMPARE(v.value(QStringLiteral("CDCID")).toInt(), 3509502);
        if (criterio == QLatin1String("cidade5")) {
            // One low and one high edge are checked: the latitude minimum is -22.9056 - 0.0471769
            // = -22.9527769 and the longitude maximum is -47.0608 + 0.0471769 = -47.0136231. The
            // tolerance allows for floating-point rounding.
            QVERIFY(qAbs(v.value(QStringLiteral("PONTOAPOIO_VLLAT_MIN")).toDouble() -
                         (-22.9056 - 0.0471769)) < 1e-7);
            QVERIFY(qAbs(v.value(QStringLiteral("PONTOAPOIO_VLLONG_MAX")).toDouble() -
                         (-47.0608 + 0.0471769)) < 1e-7);
        }
        // Collects the values whose names start with FLSITUACAO, so a second situation bound by
        // mistake would show up as well as a wrong code.
        if (criterio == QLatin1String("liberado")) {
            QStringList situacoes;
            for (const auto& [nome, valor] : v.named())
                if (nome.startsWith(QLatin1String("FLSITUACAO")))
                    situacoes << valor.toString();
            QCOMPARE(situacoes, QStringList{"3"});
        }

        // Moves to the last row before selecting. Where the search found two rows, a register that
        // merely stayed on its first row would fail the check of the chosen name below.
        s->QueryCons->last();
        const QString escolhido = nomes(*s->QueryCons).constLast();
        s->pbSel->click();
        settle();
        // For the state the register's rows are not compared, because that condition is not handed
        // back and its list may be wider. The point chosen must still be the register's current
        // one.
        if (!retorno.isEmpty())
            QCOMPARE(nomes(*w->QueryPri), found);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("DSFANTASIA")).asString(), escolhido);
        checkAll();
    }

    // A city with "Raio" 10: a point is found when it lies in the box of the city's point ± d
    // (d = 10 x 1000 / 105984 degrees) on both axes, an edge included. Each edge at the box, a
    // millionth of a degree inside and one outside, the other coordinate at the city's; the
    // register reads the same rows.
    void radiusBoxEdges_data() { linhasDeBorda(); }
    // With radius 10 the half side is 10000 / 105984 = 0.0943539 degrees, so the latitudes run
    // from -22.9999539 to -22.8112461. One point is placed against one edge of that box for each
    // row.
    void radiusBoxEdges() {
        QFETCH(char, borda);
        QFETCH(int, passo);
        apoioNaBorda(3509502, 10, borda, passo, 0);
        // A step of zero is the edge itself and a negative one lies inside, both found; a positive
        // step lies outside.
        const QStringList found = passo <= 0 ? QStringList{"BORDA"} : QStringList{};
        auto* w = registro();
        auto* s = pesquisa(w);
        // The name keeps the fixture's own points out of the result: points 1, 2 and 3 also lie
        // within 10 km of the city and would otherwise be found.
        type(s->dfNomeFantasia, QStringLiteral("BORDA"));
        choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
        type(s->dfRaio, QStringLiteral("10"));
        s->pbPesq->click();
        checkAll();
        // Tells a search that ran and found nothing from one that never ran; both would give an
        // empty list of names.
        QVERIFY(s->QueryCons->isActive());
        QCOMPARE(nomes(*s->QueryCons), found);
        // With no row there is nothing to select, so the register's side is checked only for the
        // points found.
        if (found.isEmpty())
            return;
        s->pbSel->click();
        settle();
        QCOMPARE(nomes(*w->QueryPri), found);
        checkAll();
    }

    // The situation column, whole: each of the four codes shows its text, any other code
    // (none, 5) nothing.
    void situationTextsWhole() {
        // Point 2 moves from code 1 to code 2, which no fixture point has. Code 1 is then covered
        // by the new point 8, code 3 by points 1 and 3, and code 4 by point 5.
        exec(QStringLiteral("UPDATE PONTOAPOIO SET flsituacao = 2 WHERE cdapoio = 2"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, flsituacao, cdtipoapoio, cdcid, vllat, "
            "vllong, flativo) VALUES (6, 'PONTO SEM SITUACAO', NULL, 1, 3509502, -22.9, -47.0, 1), "
            "(7, 'PONTO SITUACAO CINCO', 5, 1, 3509502, -22.9, -47.0, 1), "
            "(8, 'PONTO AVERIGUAR', 1, 1, 3509502, -22.9, -47.0, 1)"));
        auto* s = pesquisa(registro());
        QVERIFY(s);
        s->pbPesq->click();
        checkAll();
        const QAbstractItemModel* m = s->DBGrid1->model();
        int coluna = -1;
        // The column is looked up by its title, so a change in the order of the grid's columns
        // does not disturb the test; if the title is missing, the index stays at -1 and the next
        // check fails.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Situação"))
                coluna = c;
        QVERIFY(coluna >= 0);
        QStringList linhas;
        // Takes the display text of the model, that is what the user sees and not the stored code.
        // Column 0 is the trade name, which labels the row.
        for (int r = 0; r < m->rowCount(); ++r)
            linhas << m->index(r, 0).data().toString() + QStringLiteral(": ") +
                          m->index(r, coluna).data().toString();
        // The rows come in order of trade name, and the inactive point 4 is missing although no
        // criterion was given.
        QCOMPARE(linhas,
                 (QStringList{"AUTO POSTO BANDEIRANTES: LIBERADO",
                              "AUTO POSTO CAMPINAS: AVERIGUANDO", "PONTO AVERIGUAR: AVERIGUAR",
                              "PONTO SEM SITUACAO: ", "PONTO SITUACAO CINCO: ",
                              "POSTO RIO: NÃO LIBERADO", "RESTAURANTE & CIA: LIBERADO"}));
    }

    // A radius that is not a number, given with coordinates, stops the search with the shared
    // message; nothing is read.
    void radiusThatIsNotANumber_data() {
        QTest::addColumn<QString>("raio");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
    }
    // Both coordinates are filled in properly, which leaves the radius as the only thing that can
    // stop the search. The message quotes the text as typed, so the empty radius shows up as an
    // empty pair of quotes.
    void radiusThatIsNotANumber() {
        QFETCH(QString, raio);
        auto* s = pesquisa(registro());
        typeCoordinate(s->edLatitude, QStringLiteral("22:54:20(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("047:03:39(O)"));
        type(s->dfRaio, raio);
        boxes_->answer(
            MsgButton::Ok,
            QStringLiteral("O valor \"%1\" do campo \"Raio\" não é um número válido.").arg(raio));
        s->pbPesq->click();
        checkAll();
        QVERIFY(!s->QueryCons->isActive());
    }

    // A change of name, CNPJ, type, coordinates, radius, situation or export customer closes
    // the result and with it the export buttons; city and state do not.
    void changesThatCloseTheResult() {
        // No search has run yet, so the export button starts out disabled.
        auto* s = pesquisa(registro());
        QVERIFY(!s->btnExpAutotrac->isEnabled());
        // The actions are stored as functions and run later in the loop, each against a fresh
        // result. They capture by reference, so they are valid only while this function's locals
        // are.
        const QList<std::pair<QString, std::function<void()>>> mudancas{
            {"nome", [&] { type(s->dfNomeFantasia, QStringLiteral("A")); }},
            {"cnpj", [&] { QTest::keyClicks(s->dfCNPJ, QStringLiteral("1")); }},
            {"tipo", [&] { choose(s->cbTipo, QStringLiteral("POSTO")); }},
            {"raio", [&] { type(s->dfRaio, QStringLiteral("9")); }},
            {"latitude", [&] { typeCoordinate(s->edLatitude, QStringLiteral("22")); }},
            {"situacao", [&] { s->cbAveriguar->setChecked(true); }},
            {"cliente", [&] { choose(s->cbCliente, QStringLiteral("BOA MESA")); }},
            {"cidade", [&] { choose(s->cbCidade, QStringLiteral("CAMPINAS - SP")); }},
            {"estado", [&] { choose(s->cbEstado, QStringLiteral("SÃO PAULO")); }}};
        // Clearing and searching again before each change gives it an open result with rows, and
        // keeps the previous change from having closed it already.
        for (const auto& [nome, muda] : mudancas) {
            s->pbLimpa->click();
            s->pbPesq->click();
            QVERIFY2(s->QueryCons->isActive() && s->btnExportarPontos->isEnabled() &&
                         s->btnExpAutotrac->isEnabled(),
                     qPrintable(nome));
            muda();
            // City and state are the two exceptions. For the others the result must be closed and
            // the Autotrac button disabled; for these two both stay as they were.
            const bool fecha = nome != QLatin1String("cidade") && nome != QLatin1String("estado");
            QVERIFY2(s->QueryCons->isActive() != fecha, qPrintable(nome));
            QCOMPARE(s->btnExpAutotrac->isEnabled(), !fecha);
        }
        // A search that finds nothing leaves both exports disabled.
        s->pbLimpa->click();
        type(s->dfNomeFantasia, QStringLiteral("NENHUM PONTO ASSIM"));
        s->pbPesq->click();
        // The result is open but has no rows, so the buttons have to depend on the row count as
        // well as on the open query.
        QVERIFY(s->QueryCons->isActive());
        QCOMPARE(s->QueryCons->rowCount(), 0);
        QVERIFY(!s->btnExportarPontos->isEnabled());
        QVERIFY(!s->btnExpAutotrac->isEnabled());
        s->pbLimpa->click();
        QCOMPARE(s->cbCidade->currentIndex(), 0);
        QVERIFY(!s->cbAveriguar->isChecked());
        QVERIFY(s->dfNomeFantasia->text().isEmpty());
        checkAll();
    }

    // "Limpar" clears every criterion at once, each field and each situation box, and closes
    // the result; the lists keep their items.
    void clearEmptiesEveryCriterion() {
        auto* s = pesquisa(registro());
        // Counted before anything is touched, to show later that clearing resets the choice
        // without emptying the lists.
        const int cidades = s->cbCidade->count(), tipos = s->cbTipo->count();
        type(s->dfNomeFantasia, QStringLiteral("AUTO"));
        QTest::keyClicks(s->dfCNPJ, QStringLiteral("112"));
        choose(s->cbTipo, QStringLiteral("POSTO"));
        choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
        choose(s->cbEstado, QStringLiteral("SÃO PAULO"));
        choose(s->cbCliente, QStringLiteral("BOA MESA"));
        type(s->dfRaio, QStringLiteral("9"));
        typeCoordinate(s->edLatitude, QStringLiteral("22:54:20(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("047:03:39(O)"));
        for (QCheckBox* c : {s->cbAveriguar, s->cbAveriguando, s->cbLiberado, s->cbNaoLiberado})
            c->setChecked(true);
        // The search has to be open before "Limpar" is clicked, or the check that clearing closes
        // it would prove nothing.
        s->pbPesq->click();
        QVERIFY(s->QueryCons->isActive());
        s->pbLimpa->click();
        QVERIFY(!s->QueryCons->isActive());
        for (const QLineEdit* e : {s->dfNomeFantasia, s->dfRaio})
            QCOMPARE(e->text(), QString());
        // The CNPJ field may keep the separators of its format when empty, so points, slash,
        // hyphen and blanks are removed before the comparison.
        QCOMPARE(s->dfCNPJ->text().remove(QRegularExpression(QStringLiteral("[./ -]"))), QString());
        QVERIFY(s->edLatitude->vazio());
        QVERIFY(s->edLongitude->vazio());
        // An entry without data stands for no choice, so the test looks at the data and not at the
        // text shown.
        for (const QComboBox* c : {s->cbTipo, s->cbCidade, s->cbEstado, s->cbCliente})
            QVERIFY2(c->currentData().isNull(), qPrintable(c->objectName()));
        for (const QCheckBox* c :
             {s->cbAveriguar, s->cbAveriguando, s->cbLiberado, s->cbNaoLiberado})
            QVERIFY2(!c->isChecked(), qPrintable(c->text()));
        QCOMPARE(s->cbCidade->count(), cidades);
        QCOMPARE(s->cbTipo->count(), tipos);
        checkAll();
    }

    // "Exportar Pontos": the grid as shown (its titles, every row found) through the exporter's
    // own dialog.
    void exportPointsThroughTheDialog() {
        auto* s = pesquisa(registro());
        s->pbPesq->click();
        QVERIFY(s->btnExportarPontos->isEnabled());
        kdv::test::ScriptedModalRunner modal;
        QStringList refused;
        // The runner's answer must be in place before the button is clicked, as the dialog runs
        // inside that click. It chooses the tsv format, and whatever ends up in refused fails the
        // test below.
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("tsv")}, &refused));
        QTemporaryDir dir;
        files_->answer(dir.filePath(QStringLiteral("pontos.tsv")));
        s->btnExportarPontos->click();
        QCOMPARE(modal.ran(), QStringList{"ExportDialog"});
        QCOMPARE(refused, QStringList());
        checkAll();
        QFile f(dir.filePath(QStringLiteral("pontos.tsv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Strips the byte order mark, which would otherwise stick to the first title, and skips
        // the empty part left after the last CR LF, so that the size is the number of real lines.
        const QStringList lines = QString::fromUtf8(f.readAll())
                                      .remove(QChar(0xFEFF))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One line of titles is added to the rows: five active points would give six lines.
        QCOMPARE(lines.size(), s->QueryCons->rowCount() + 1);
        const QAbstractItemModel* grid = s->DBGrid1->model();
        QStringList titles;
        // Hidden columns are left out of the expected titles, since the export follows the grid as
        // the user sees it.
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!s->DBGrid1->isColumnHidden(c))
                titles << grid->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(lines.first(), titles.join(QLatin1Char('\t')));
    }

    // Without a customer: the warning, the focus on the list, no dialog.
    void autotracWithoutCustomer() {
        // The search must find rows first; without them the export button is disabled and the
        // click would not reach the warning.
        auto* s = pesquisa(registro());
        s->pbPesq->click();
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Escolha um cliente antes de exportar os pontos de apoio."));
        s->btnExpAutotrac->click();
        checkAll();
        QCOMPARE(boxes_->shown().at(0).icon, kdv::ui::MsgIcon::Warning);
        QCOMPARE(s->focusWidget(), s->cbCliente);
        QVERIFY(files_->requests().isEmpty());
    }

    // The points of the customer's active routes, by type name and code (types A, A, B, A by
    // code give two classes); "&" in a trade name becomes a blank; the attribute texts lose
    // the signs and brackets; the class tags unindented; CR LF and Windows-1252.
    void autotracFromSearch() {
        // Puts markup into a city name to show that it is escaped in the file and not stripped,
        // unlike the signs in the address.
        exec(QStringLiteral("UPDATE CIDADE SET DSNOMECID = 'CAMPINAS <SP>' WHERE cdCid = 3509502"));
        auto* s = pesquisa(registro());
        s->pbPesq->click();
        choose(s->cbCliente, QStringLiteral("BOA MESA"));
        // Choosing the customer closed the result and disabled the export, as
        // changesThatCloseTheResult() shows, so the search has to run again.
        s->pbPesq->click();
        const QString base = dir_->filePath(QStringLiteral("pontos"));
        // The name given has no extension. The export appends a different ending to it for each of
        // the two files, and the success message lists both names, separated by a bare carriage
        // return.
        files_->answer(base);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Arquivos gerado com sucesso em: \r") + base +
                                          QStringLiteral("__( References ).xml\r") + base +
                                          QStringLiteral("__( ReferenceClasses ).xml"));
        s->btnExpAutotrac->click();
        checkAll();
        const auto& pedido = files_->requests().at(0);
        QCOMPARE(pedido.title, QStringLiteral("Salvar Arquivo"));
        QCOMPARE(pedido.fileName, QStringLiteral("INFORME O NOME DO ARQUIVO"));
        QCOMPARE(pedido.filters.at(0).description, QStringLiteral("XML"));
        QCOMPARE(pedido.filters.at(0).patterns, QStringList{"*.xml"});
        // Four points are on the active route 1 of customer 101: 1, 2, 3 and 5. The fifth one,
        // point 4, is on the inactive route and is not counted.
        QCOMPARE(s->pbProgresso->maximum(), 4);
        QCOMPARE(s->pbProgresso->value(), 4);

        const QByteArray refs = le(base + QStringLiteral("__( References ).xml"));
        const QByteArray classes = le(base + QStringLiteral("__( ReferenceClasses ).xml"));
        QVERIFY(
            refs.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<References>"
                            "\r\n   <Reference>\r\n     <ReferenceName>"));
        QVERIFY(refs.endsWith("   </Reference>\r\n</References>\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(refs.count("\n"), refs.count("\r\n"));
        // The "&" is replaced by one blank and the blanks around it stay, which gives the three
        // blanks in the last name.
        QCOMPARE(elementos(refs, QStringLiteral("ReferenceName")),
                 (QStringList{"AUTO POSTO BANDEIRANTES", "AUTO POSTO CAMPINAS", "POSTO RIO",
                              "RESTAURANTE   CIA"}));
        // Type name comes before code: 1, 2 and 5 are POSTO, then 3 is RESTAURANTE. By code alone,
        // 3 would stand before 5.
        QCOMPARE(elementos(refs, QStringLiteral("IdIntegrationInterface")),
                 (QStringList{"1", "2", "5", "3"}));
        // The references repeat the class name once for each point, while the class file checked
        // below has each class once.
        QCOMPARE(elementos(refs, QStringLiteral("ReferenceClassName")),
                 (QStringList{"POSTO", "POSTO", "POSTO", "RESTAURANTE"}));
        // Coordinates are written with a decimal comma and without trailing zeros: -22.9000 gives
        // "-22,9" and -47.0600 gives "-47,06".
        QCOMPARE(elementos(refs, QStringLiteral("Latitude")).at(0), QStringLiteral("-22,9"));
        QCOMPARE(elementos(refs, QStringLiteral("Longitude")).at(0), QStringLiteral("-47,06"));
        QCOMPARE(elementos(refs, QStringLiteral("Uf")).at(0), QStringLiteral("SP"));
        QCOMPARE(elementos(refs, QStringLiteral("Country")).at(0), QStringLiteral("BRASIL"));
        // Cidade, Endereco and Telefone(s) of the first and the last point.
        const QStringList valores = elementos(refs, QStringLiteral("Value"));
        // The street is stored with three trailing blanks. They are cut before the number is
        // added, which leaves one blank in "ROD. BANDEIRANTES 95".
        QCOMPARE(valores.mid(0, 3),
                 (QStringList{"CAMPINAS <SP>", "ROD. BANDEIRANTES 95", "1932320000"}));
        // Each point has three values, so the fourth starts at index 9; points without an address
        // or a phone must therefore still write their elements. Each bracket or sign turns into
        // one blank: in "(A) [B]" the closing bracket, the blank and the opening bracket make
        // three. The phone "19-3232@#" also loses the blanks left at its end.
        QCOMPARE(valores.mid(9, 3),
                 (QStringList{"CAMPINAS <SP>", "RUA  A   B   C   D  1", "19-3232"}));
        // Looks at the raw bytes, because elementos() returns the text already unescaped and could
        // not show how it was written.
        QVERIFY(refs.contains("<Value>CAMPINAS &lt;SP&gt;</Value>"));
        // Unlike the references, the class file starts straight with its root element, without an
        // XML declaration.
        QVERIFY(
            classes.startsWith("<ReferenceClasses>\r\n<ReferenceClass>\r\n     <ReferenceClassName>"
                               "POSTO</ReferenceClassName>"));
        QCOMPARE(elementos(classes, QStringLiteral("ReferenceClassName")),
                 (QStringList{"POSTO", "RESTAURANTE"}));
        QCOMPARE(elementos(classes, QStringLiteral("Visibility")), (QStringList{"200", "200"}));
        // The class line's other constants, in each class.
        for (const auto& [elemento, valor] : {std::pair{"ReferenceClassCod", "0"},
                                              std::pair{"Icon", "1"}, std::pair{"Proximity", "1"}})
            QCOMPARE(elementos(classes, QLatin1String(elemento)), (QStringList{valor, valor}));
        QVERIFY(classes.endsWith("</ReferenceClass>\r\n</ReferenceClasses>\r\n"));
    }

    // With one point, the grid's current trade name, cleaned, is proposed.
    void oneRowProposesTheTradeName() {
        exec(QStringLiteral(
            "UPDATE PONTOAPOIO SET dsfantasia = 'POSTO (KM 10) A/B C:D' WHERE cdapoio = 3"));
        auto* s = pesquisa(registro());
        choose(s->cbTipo, QStringLiteral("RESTAURANTE"));
        s->pbPesq->click();
        // Customer 102 has point 3 only in its own list. The route and stop inserted next give it
        // exactly one point to export, which is the condition for proposing a trade name.
        choose(s->cbCliente, QStringLiteral("HORIZONTE"));
        exec(QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES (102, 1, 1)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO) "
                           "VALUES (20, 102, 1, 3)"));
        s->pbPesq->click();
        files_->answer(QString());
        s->btnExpAutotrac->click();
        checkAll();
        // Slash, colon and opening bracket become underscores and the closing bracket a blank. In
        // "POSTO (KM 10) A/B C:D" that blank joins the one already there, hence the two blanks
        // before "A_B".
        QCOMPARE(files_->requests().at(0).fileName, QStringLiteral("POSTO _KM 10  A_B C_D"));
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    // Points the customer has outside active routes (its own list, an inactive route, an empty
    // active route) are not exported: with none the name is asked for, though the grid shows one
    // row.
    void noRoutePointProposesNoName_data() {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("rota");  // a route row added for the case; empty: none
        // Customer 104 has point 1 in its own list and no route at all.
        QTest::newRow("own list only") << "SANTA RITA"
                                       << "";
        // Customer 105 does have point 3 as a stop, but on route 3, which is inactive.
        QTest::newRow("inactive route holding the point") << "ARCO IRIS"
                                                          << "";
        // Route 7 is active but gets no stops, so an active route alone must not be enough.
        QTest::newRow("active route without points") << "SANTA RITA"
                                                     << "(104, 7, 1)";
    }
    void noRoutePointProposesNoName() {
        QFETCH(QString, cliente);
        QFETCH(QString, rota);
        if (!rota.isEmpty())
            exec(QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES ") + rota);
        auto* s = pesquisa(registro());
        choose(s->cbTipo, QStringLiteral("RESTAURANTE"));
        choose(s->cbCliente, cliente);
        s->pbPesq->click();
        // The customer does not narrow the grid: the restaurant is listed although the customer
        // has no active route through it. The proposed name must therefore follow the points to
        // export and not the rows shown.
        QCOMPARE(nomes(*s->QueryCons), QStringList{"RESTAURANTE & CIA"});
        QVERIFY(s->btnExpAutotrac->isEnabled());
        files_->answer(QString());
        s->btnExpAutotrac->click();
        checkAll();
        QCOMPARE(files_->requests().at(0).fileName, QStringLiteral("INFORME O NOME DO ARQUIVO"));
        // The progress range is the number of points to export, here none.
        QCOMPARE(s->pbProgresso->maximum(), 0);
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    void proposedNames_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("cadastro");
        QTest::addColumn<QString>("proposto");
        // The two origins differ in the "&": the search keeps it, the register makes it a blank.
        // So after the C there are two blanks before the "&" in one case, and four blanks before
        // the D in the other.
        QTest::newRow("search") << "A/B (C) & D" << false << "A_B _C  & D";
        QTest::newRow("register") << "A/B (C) & D" << true << "A_B _C    D";
        // The separators become underscores, so the proposal is a single file name and cannot lead
        // to another folder. The dots remain, as they are harmless inside a longer name.
        QTest::newRow("parent folder") << "../../etc/passwd" << false << ".._.._etc_passwd";
        QTest::newRow("back slashes") << "..\\x" << true << ".._x";
        // A name made of dots alone would still mean the parent folder, so here the dots are
        // replaced too.
        QTest::newRow("dots alone") << ".." << false << "__";
    }
    void proposedNames() {
        QFETCH(QString, nome);
        QFETCH(bool, cadastro);
        QFETCH(QString, proposto);
        QCOMPARE(kdv::maps::nomeArquivoAutotrac(
                     nome, cadastro ? OrigemAutotrac::Cadastro : OrigemAutotrac::Pesquisa),
                 proposto);
    }

    // The pair is all or nothing: when either file cannot be written, neither is left and the
    // reason is shown.
    void pairAllOrNothing_data() {
        QTest::addColumn<QString>("bloqueado");
        QTest::newRow("references") << "__( References ).xml";
        QTest::newRow("classes") << "__( ReferenceClasses ).xml";
    }
    void pairAllOrNothing() {
        QFETCH(QString, bloqueado);
        const QString base = dir_->filePath(QStringLiteral("par"));
        // A file cannot be created where a folder of that name exists. Blocking each of the two
        // names in turn covers a failure at either file, whichever is written first.
        QVERIFY(QDir().mkdir(base + bloqueado));  // a folder where the file should go
        files_->answer(base);
        boxes_->answerAllWithDefault(true);
        QVERIFY(!kdv::maps::exportaPontoAutotrac(1));
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().at(0).icon, kdv::ui::MsgIcon::Error);
        QVERIFY(boxes_->shown().at(0).text.contains(QStringLiteral("par") + bloqueado));
        // Counts files only, so the blocking folder does not disturb the check. The list must be
        // empty, which also rules out the other file of the pair, the one that could have been
        // written.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    }

    // The register's point: "Selecione um ponto de Apoio." without one; else one class with
    // indented tags and one reference, the texts as stored; the name proposed without "&".
    void singlePointFromTheRegister() {
        boxes_->answer(MsgButton::Ok, QStringLiteral("Selecione um ponto de Apoio."));
        QVERIFY(!kdv::maps::exportaPontoAutotrac(0));
        QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Informação!"));
        // Point 4 exists but is inactive. The call returns false, and the single file request
        // counted further down shows that it asked for no name.
        QVERIFY(!kdv::maps::exportaPontoAutotrac(4));  // inactive: nothing read, nothing asked
        const QString base = dir_->filePath(QStringLiteral("um"));
        files_->answer(base);
        boxes_->answerAllWithDefault(true);
        QVERIFY(kdv::maps::exportaPontoAutotrac(3));
        checkAll();
        QCOMPARE(files_->requests().size(), 1);
        QCOMPARE(files_->requests().at(0).fileName, QStringLiteral("RESTAURANTE   CIA"));
        const QByteArray refs = le(base + QStringLiteral("__( References ).xml"));
        const QByteArray classes = le(base + QStringLiteral("__( ReferenceClasses ).xml"));
        QCOMPARE(elementos(refs, QStringLiteral("ReferenceName")),
                 QStringList{"RESTAURANTE   CIA"});
        // From the register the brackets and signs in the address and the phone are kept, where
        // the search's export turns them into blanks. The number is still added after the street,
        // and the trade name still loses its "&".
        QCOMPARE(elementos(refs, QStringLiteral("Value")),
                 (QStringList{"CAMPINAS", "RUA (A) [B] {C} *D* 1", "19-3232@#"}));
        QVERIFY(classes.startsWith("<ReferenceClasses>\r\n   <ReferenceClass>\r\n     <"));
        QVERIFY(classes.endsWith("   </ReferenceClass>\r\n</ReferenceClasses>\r\n"));
        QCOMPARE(elementos(classes, QStringLiteral("ReferenceClassName")),
                 QStringList{"RESTAURANTE"});
    }

    // Letters beyond ASCII go as Windows-1252 bytes.
    void windows1252() {
        kdv::maps::PontoAutotrac p;
        p.nome = QStringLiteral("POSTO SÃO JOÃO");
        p.tipo = QStringLiteral("POLÍCIA");
        const auto a = kdv::maps::montaArquivosAutotrac({p}, OrigemAutotrac::Cadastro);
        // In Windows-1252 each of these letters is one byte: Ã is C3 and Í is CD. In UTF-8 they
        // would take two bytes and the search for these sequences would fail.
        QVERIFY(a.referencias.contains("POSTO S\xC3O JO\xC3O"));
        // The literal is split after the CD because a hexadecimal escape takes as many digits as
        // follow, and the C of "CIA" would be read as one more.
        QVERIFY(
            a.classes.contains("POL\xCD"
                               "CIA"));
    }

    // Stored texts holding markup or control characters: both files stay well-formed with one
    // line per element, the markup reads back as the text it is and each control character as a
    // blank.
    void markupAndControlCharacters() {
        kdv::maps::PontoAutotrac p;
        // The tab, the CR LF pair and the escape character are mixed in with letters so that the
        // result shows how many blanks each one leaves. The literal is split for the same reason
        // as above: the C after \x1b is a hexadecimal digit.
        p.nome = QStringLiteral(
            "<b>POSTO</b>\tA\r\nB\x1b"
            "C");
        p.tipo = QStringLiteral("<i>TIPO</i>\n");
        // A null character cannot appear in XML, not even escaped, so it has to be replaced before
        // the text is written.
        p.cidade = QStringLiteral("CAMPINAS") + QChar(0) + QStringLiteral("X");
        // 7F is a control character that XML 1.0 accepts. It lies above the range replaced by
        // blanks, and the comparison below expects it back unchanged.
        p.endereco = QStringLiteral("RUA \"A\" 'B'\x7f");
        const auto a = kdv::maps::montaArquivosAutotrac({p}, OrigemAutotrac::Cadastro);
        for (const QByteArray& arquivo : {a.referencias, a.classes}) {
            // Both counts together rule out a lone line feed and a lone carriage return; either
            // one would mean that a stored line break had reached the file.
            QCOMPARE(arquivo.count('\n'), arquivo.count("\r\n"));
            QCOMPARE(arquivo.count('\r'), arquivo.count("\r\n"));
            // The cast to uchar matters where char is signed: accented letters would otherwise be
            // negative and fail the test against 0x20.
            for (const char c : arquivo)
                QVERIFY2(uchar(c) >= 0x20 || c == '\r' || c == '\n',
                         qPrintable(QString::number(c)));
        }
        // Six line ends for one point: the declaration, the opening References, the opening
        // Reference, the line with the point's fields, and the two closing tags. A seventh would
        // come from a line break inside a text.
        QCOMPARE(a.referencias.count("\r\n"), 6);
        // The tab gives one blank, CR and LF give one each, and the escape character gives one,
        // hence "A  B C" with two blanks in the middle.
        QCOMPARE(elementos(a.referencias, QStringLiteral("ReferenceName")),
                 QStringList{"<b>POSTO</b> A  B C"});
        QCOMPARE(elementos(a.referencias, QStringLiteral("ReferenceClassName")),
                 QStringList{"<i>TIPO</i> "});
        // No phone was set, and its element is still written, empty, so the number of values per
        // point stays at three.
        QCOMPARE(elementos(a.referencias, QStringLiteral("Value")),
                 (QStringList{"CAMPINAS X", "RUA \"A\" 'B'\x7f", ""}));
        QCOMPARE(elementos(a.classes, QStringLiteral("ReferenceClassName")),
                 QStringList{"<i>TIPO</i> "});
    }

    // Only active customers that use the point through a route's stop or their own list, by
    // name; the point's other users and inactive customers are not listed.
    void customersOfAPoint() {
        // Point 3 is used by 101 and 105 through stops, by 102 through its own list and by 103,
        // which is inactive. Customer 105 is expected although its route is inactive: here, unlike
        // in the export, the state of the route does not matter. Customer 104 only has point 1.
        auto* w = open<TfrmPApoioQualCli>("TfrmPApoioQualCli", 20, "CdApoio", 3);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Ponto de Apoio -> Quais Clientes"));
        QStringList lidos;
        for (int r = 0; r < w->qryClientes->rowCount(); ++r)
            lidos << w->qryClientes->valueAt(r, 0).toString();
        QCOMPARE(lidos, (QStringList{"ARCO IRIS", "BOA MESA", "HORIZONTE"}));
        QCOMPARE(w->grClientes->dataModel()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Clientes"));
        w->btnRetornar->click();
        settle();
        checkAll();
    }
};

QTEST_MAIN(TestPApoio)
#include "tst_papoio.moc"
