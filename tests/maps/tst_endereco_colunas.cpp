// The address searcher's candidates: every field of a candidate comes from the result column of
// its own name, whatever order the procedure gives its columns in, and the rows keep their order.

#include <QtTest>
#include <memory>

#include "maps/web/UPesquisaEnderecoTarv.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"

namespace {

using Linha = QList<std::pair<const char*, QString>>;

// Two candidates in which no two columns hold the same text, the region columns among them.
const Linha kPrimeira{{"dsEnderecoCompleto", "Rua Barão de Jaguara, 1000 - Campinas"},
                      {"dsRua", "Rua Barão de Jaguara"},
                      {"nrRua", "1000"},
                      {"dsBairro", "Centro"},
                      {"dsCidade", "Campinas"},
                      {"dsSubRegiao", "Região Metropolitana de Campinas"},
                      {"dsRegiao", "Sudeste"},
                      {"dsEstado", "São Paulo"},
                      {"dsSiglaEstado", "SP"},
                      {"dsPais", "Brasil"},
                      {"dsSiglaPais", "BR"},
                      {"dsCep", "13015-001"},
                      {"vlLatitude", "-22,9056"},
                      {"vlLongitude", "-47,0583"}};
// Keeps the same column order as kPrimeira. The result set takes its column names from the first
// candidate and picks the values of both by index, so an entry out of place here would land under
// another column's name.
const Linha kSegunda{{"dsEnderecoCompleto", "Rua XV de Novembro, 50 - Curitiba"},
                     {"dsRua", "Rua XV de Novembro"},
                     {"nrRua", "50"},
                     {"dsBairro", "Centro Cívico"},
                     {"dsCidade", "Curitiba"},
                     {"dsSubRegiao", "Grande Curitiba"},
                     {"dsRegiao", "Sul"},
                     {"dsEstado", "Paraná"},
                     {"dsSiglaEstado", "PR"},
                     {"dsPais", "República Federativa do Brasil"},
                     {"dsSiglaPais", "BRA"},
                     {"dsCep", "80020-310"},
                     {"vlLatitude", "-25,4284"},
                     {"vlLongitude", "-49,2733"}};

// A candidate's fields, each under the name of the column it must come from.
QStringList campos(const TEndereco& e) {
    // Listed in the order of the Linha tables, because the comparison with esperado() goes
    // position by position. With the name in front of each value, a failure shows which field took
    // the wrong text.
    return {QStringLiteral("dsEnderecoCompleto=") + e.dsEnderecoCompleto,
            QStringLiteral("dsRua=") + e.dsRua,
            QStringLiteral("nrRua=") + e.nrRua,
            QStringLiteral("dsBairro=") + e.dsBairro,
            QStringLiteral("dsCidade=") + e.dsCidade,
            QStringLiteral("dsSubRegiao=") + e.dsSubRegiao,
            QStringLiteral("dsRegiao=") + e.dsRegiao,
            QStringLiteral("dsEstado=") + e.dsEstado,
            QStringLiteral("dsSiglaEstado=") + e.dsSiglaEstado,
            QStringLiteral("dsPais=") + e.dsPais,
            QStringLiteral("dsSiglaPais=") + e.dsSiglaPais,
            QStringLiteral("dsCep=") + e.dsCep,
            QStringLiteral("vlLatitude=") + e.vlLatitude,
            QStringLiteral("vlLongitude=") + e.vlLongitude};
}

// Builds the expected list from the same table that feeds the procedure, so the texts are written
// down only once.
QStringList esperado(const Linha& l) {
    QStringList r;
    for (const auto& [coluna, valor] : l)
        r << QString::fromLatin1(coluna) + QLatin1Char('=') + valor;
    return r;
}

}  // namespace

class TestEnderecoColunas : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;

private slots:
    // QtTest runs this before each data row, so the three column orders do not share an
    // installation, a database or message boxes.
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
    }
    // Any message box the test did not announce fails the row, which catches a searcher that
    // reports an error but still returns candidates. The check needs boxes_ alive, so it comes
    // first; the helpers are then released in the reverse order of their creation.
    void cleanup() {
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        boxes_.reset();
        db_.reset();
        inst_.reset();
    }

    // The procedure answers its fourteen columns in the listed order, reversed, and rotated by
    // seven: a field read by position, or from a neighbouring name, shows.
    void eachFieldFromItsOwnColumn_data() {
        QTest::addColumn<QList<int>>("ordem");
        QList<int> listada, invertida, rodada;
        // 14 is the number of entries in each Linha. The reversed order starts with column 13 and
        // the rotated one with column 7, dsEstado. In both of them no column stays at its listed
        // position, so reading by position would fail for each field.
        for (int i = 0; i < 14; ++i) {
            listada << i;
            invertida << 13 - i;
            rodada << (i + 7) % 14;
        }
        QTest::newRow("listed order") << listada;
        QTest::newRow("reversed") << invertida;
        QTest::newRow("rotated") << rodada;
    }
    void eachFieldFromItsOwnColumn() {
        QFETCH(QList<int>, ordem);
        QStringList recebidos;
        // Answers calls by procedure name while it exists, so it must be in place before Pesquisa
        // runs. The function uses ordem and recebidos by reference, and both outlive it.
        kdv::test::ScriptedProcedure geo(
            QStringLiteral("CLRRetornaEndereco"), {QStringLiteral("Endereco")},
            [&](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& params) {
                recebidos << kdv::db::procParam(params, QStringLiteral("Endereco")).toString();
                kdv::db::ResultSet rs;
                for (int i : ordem)
                    rs.columns.append(kdv::db::Column{
                        QString::fromLatin1(kPrimeira.at(i).first), {}, QMetaType::QString});
                // The values are laid out with the same index list as the column names, so each
                // text stays under its own name whatever the order. The first candidate goes in
                // first, which the checks on Item(0) and Item(1) depend on.
                for (const Linha* l : {&kPrimeira, &kSegunda}) {
                    QVariantList row;
                    for (int i : ordem)
                        row << l->at(i).second;
                    rs.rows.append(row);
                }
                kdv::db::ProcResult r;
                r.resultSets << rs;
                return r;
            });
        TPesquisaEnderecoTarv p(QStringLiteral("db"));
        p.Pesquisa(QStringLiteral("Rua Barão de Jaguara 1000 Campinas"));
        // Comparing the whole list proves two things: the search text arrives unchanged, and the
        // procedure is called exactly once.
        QCOMPARE(recebidos, QStringList{QStringLiteral("Rua Barão de Jaguara 1000 Campinas")});
        QCOMPARE(p.Count(), 2);
        // Each candidate is checked in full against its own table, so fields mixed between the two
        // rows would show as well as fields mixed between columns.
        QCOMPARE(campos(p.Item(0)), esperado(kPrimeira));
        QCOMPARE(campos(p.Item(1)), esperado(kSegunda));
    }
};

QTEST_MAIN(TestEnderecoColunas)
#include "tst_endereco_colunas.moc"
