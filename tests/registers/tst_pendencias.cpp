// A register's pending group read again for a record: Modificado and the New, Save and Cancel
// buttons follow what the lists hold once the reading ends, whatever the reading did on the way.

#include <QPushButton>
#include <QtTest>

#include "registers/PendingGroup.h"
#include "tests/platform/DataSetFixture.h"

using namespace kdv;
using data::DataSet;
using registers::PendingGroup;

namespace {

// What the second list's reading does once it is open.
enum class Leitura { SoAbre, InsereEPosta, EditaSemPostar, EditaSemMudar, Falha };

std::unique_ptr<DataSet> conjunto() {
    auto ds = std::make_unique<DataSet>(data::ConnectionFamily::Bde, QStringLiteral("db"));
    ds->setCachedUpdates(true);
    return ds;
}

}  // namespace

Q_DECLARE_METATYPE(Leitura)

class TestPendencias : public QObject {
    Q_OBJECT
    std::unique_ptr<test::DataSetFixture> db_;

private slots:
    void init() {
        db_ = std::make_unique<test::DataSetFixture>();
        test::DataSetFixture::fill({"Ana", "Beto", "Carla"});
    }
    void cleanup() { db_.reset(); }

    void botoesSeguemALeitura_data() {
        QTest::addColumn<Leitura>("leitura");
        QTest::addColumn<bool>("dentroDeOutra");  // the group read inside a reading of the record
        QTest::addColumn<bool>("modificado");
        QTest::newRow("nada pendente") << Leitura::SoAbre << false << false;
        QTest::newRow("nada pendente, dentro de outra") << Leitura::SoAbre << true << false;
        QTest::newRow("linha postada") << Leitura::InsereEPosta << false << true;
        QTest::newRow("linha postada, dentro de outra") << Leitura::InsereEPosta << true << true;
        QTest::newRow("edição com mudança") << Leitura::EditaSemPostar << false << true;
        QTest::newRow("edição sem mudança") << Leitura::EditaSemMudar << false << false;
        QTest::newRow("lista que falha") << Leitura::Falha << false << true;
        QTest::newRow("lista que falha, dentro de outra") << Leitura::Falha << true << true;
    }
    void botoesSeguemALeitura() {
        QFETCH(Leitura, leitura);
        QFETCH(bool, dentroDeOutra);
        QFETCH(bool, modificado);
        auto principal = conjunto();
        principal->open(QStringLiteral("SELECT ID, NOME FROM TESTE WHERE ID = 1"));
        auto nomes = conjunto();
        auto valores = conjunto();
        QWidget janela;
        auto* novo = new QPushButton(QStringLiteral("&Novo"), &janela);
        auto* salva = new QPushButton(QStringLiteral("&Salvar"), &janela);
        auto* cancela = new QPushButton(QStringLiteral("&Cancelar"), &janela);
        bool flag = false;
        PendingGroup grupo(principal.get(), &flag, novo, salva, cancela, [] { return 7; });
        PendingGroup::Lista primeira =
            PendingGroup::Lista::filha(QStringLiteral("NOMES"), nomes.get(), QStringLiteral("ID"));
        primeira.abre = [&](int codigo) {
            nomes->close();
            nomes->open(QStringLiteral("SELECT ID, NOME FROM TESTE WHERE ID >= %1").arg(codigo));
        };
        grupo.adiciona(primeira);
        PendingGroup::Lista segunda = PendingGroup::Lista::filha(
            QStringLiteral("VALORES"), valores.get(), QStringLiteral("ID"));
        segunda.abre = [&](int codigo) {
            // The first list is pending while this one is read: the reading drops that again,
            // unless this list fails first.
            nomes->edit();
            nomes->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Ada"));
            nomes->post();
            if (leitura == Leitura::Falha) {
                valores->close();
                valores->open(QStringLiteral("SELECT ID, VALOR FROM TESTE_NAO_EXISTE"));
            }
            nomes->cancelUpdates();
            valores->close();
            valores->open(QStringLiteral("SELECT ID, VALOR FROM TESTE WHERE ID = %1").arg(codigo));
            if (leitura == Leitura::InsereEPosta) {
                valores->append();
                valores->fieldByName(QStringLiteral("ID")).setValue(9);
                valores->post();
            } else if (leitura == Leitura::EditaSemPostar || leitura == Leitura::EditaSemMudar) {
                valores->edit();
                if (leitura == Leitura::EditaSemPostar)
                    valores->fieldByName(QStringLiteral("VALOR")).setValue(2.5);
            }
        };
        grupo.adiciona(segunda);
        // The buttons as another record left them: the opposite of what the reading ends with.
        flag = false;
        novo->setEnabled(modificado);
        salva->setEnabled(!modificado);
        cancela->setEnabled(!modificado);

        bool falhou = false;
        try {
            std::optional<PendingGroup::Leitura> outra;
            if (dentroDeOutra)
                outra.emplace(grupo);
            grupo.abre(1);
        } catch (const std::exception&) {
            falhou = true;
        }
        QCOMPARE(falhou, leitura == Leitura::Falha);
        QCOMPARE(flag, modificado);
        QCOMPARE(grupo.pendente(), modificado);
        QCOMPARE(novo->isEnabled(), !modificado);
        QCOMPARE(salva->isEnabled(), modificado);
        QCOMPARE(cancela->isEnabled(), modificado);
    }
};

QTEST_MAIN(TestPendencias)
#include "tst_pendencias.moc"
