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

// A change made to a list outside any reading.
enum class Mudanca {
    CampoMudado,        // an edit with a field set
    SoEdita,            // an edit without a change
    CampoSemControles,  // a field set while the controls are off, then turned on again
    PostaSemControles,  // an insert posted while the controls are off
    ApagaSemControles,  // a row deleted while the controls are off
    RolaSemControles,   // a changed edit posted by a move, the controls off
    MudaEDesfaz,        // a field set, then the edit cancelled
    PostaEDescarta,     // a row posted, then every change of the list dropped
};

std::unique_ptr<DataSet> conjunto() {
    auto ds = std::make_unique<DataSet>(data::ConnectionFamily::Bde, QStringLiteral("db"));
    ds->setCachedUpdates(true);
    return ds;
}

// A register showing the first row, with its New, Save and Cancel buttons and its group.
struct Registro {
    std::unique_ptr<DataSet> principal = aberto();
    QWidget janela;
    QPushButton* novo = new QPushButton(QStringLiteral("&Novo"), &janela);
    QPushButton* salva = new QPushButton(QStringLiteral("&Salvar"), &janela);
    QPushButton* cancela = new QPushButton(QStringLiteral("&Cancelar"), &janela);
    bool flag = false;
    PendingGroup grupo{principal.get(), &flag, novo, salva, cancela, [] { return 7; }};

    static std::unique_ptr<DataSet> aberto() {
        auto ds = conjunto();
        ds->open(QStringLiteral("SELECT ID, NOME FROM TESTE WHERE ID = 1"));
        return ds;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Leitura)
Q_DECLARE_METATYPE(Mudanca)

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
        Registro r;
        auto nomes = conjunto();
        auto valores = conjunto();
        PendingGroup& grupo = r.grupo;
        bool& flag = r.flag;
        QPushButton *novo = r.novo, *salva = r.salva, *cancela = r.cancela;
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

    // Outside a reading every change that leaves something pending is heard at once; a change
    // dropped again leaves Modificado and the buttons as they were until the register clears them.
    void botoesSeguemCadaMudanca_data() {
        QTest::addColumn<Mudanca>("mudanca");
        QTest::addColumn<bool>("modificado");
        QTest::newRow("campo mudado") << Mudanca::CampoMudado << true;
        QTest::newRow("edição sem mudança") << Mudanca::SoEdita << false;
        QTest::newRow("campo mudado sem controles") << Mudanca::CampoSemControles << true;
        QTest::newRow("linha postada sem controles") << Mudanca::PostaSemControles << true;
        QTest::newRow("linha apagada sem controles") << Mudanca::ApagaSemControles << true;
        QTest::newRow("edição postada ao mover") << Mudanca::RolaSemControles << true;
        QTest::newRow("mudança desfeita") << Mudanca::MudaEDesfaz << true;
        QTest::newRow("linha postada e descartada") << Mudanca::PostaEDescarta << true;
    }
    void botoesSeguemCadaMudanca() {
        QFETCH(Mudanca, mudanca);
        QFETCH(bool, modificado);
        Registro r;
        auto lista = conjunto();
        PendingGroup& grupo = r.grupo;
        const bool& flag = r.flag;
        QPushButton *novo = r.novo, *salva = r.salva, *cancela = r.cancela;
        grupo.adiciona(
            PendingGroup::Lista::filha(QStringLiteral("NOMES"), lista.get(), QStringLiteral("ID")));
        lista->open(QStringLiteral("SELECT ID, NOME FROM TESTE ORDER BY ID"));
        grupo.limpa();
        QVERIFY(novo->isEnabled());
        QVERIFY(!salva->isEnabled());

        const QString nome = QStringLiteral("NOME");
        switch (mudanca) {
            case Mudanca::CampoMudado:
                lista->edit();
                lista->fieldByName(nome).setValue(QStringLiteral("Ada"));
                break;
            case Mudanca::SoEdita:
                lista->edit();
                break;
            case Mudanca::CampoSemControles:
                lista->disableControls();
                lista->edit();
                lista->fieldByName(nome).setValue(QStringLiteral("Ada"));
                QVERIFY(!flag);  // nothing is told while the controls are off
                lista->enableControls();
                break;
            case Mudanca::PostaSemControles:
                lista->disableControls();
                lista->append();
                lista->fieldByName(QStringLiteral("ID")).setValue(9);
                lista->post();
                break;
            case Mudanca::ApagaSemControles:
                lista->disableControls();
                lista->deleteRecord();
                break;
            case Mudanca::RolaSemControles:
                lista->disableControls();
                lista->edit();
                lista->fieldByName(nome).setValue(QStringLiteral("Ada"));
                lista->next();
                break;
            case Mudanca::MudaEDesfaz:
                lista->edit();
                lista->fieldByName(nome).setValue(QStringLiteral("Ada"));
                lista->cancel();
                break;
            case Mudanca::PostaEDescarta:
                lista->append();
                lista->fieldByName(QStringLiteral("ID")).setValue(9);
                lista->post();
                lista->cancelUpdates();
                lista->close();
                lista->open(QStringLiteral("SELECT ID, NOME FROM TESTE ORDER BY ID"));
                break;
        }
        QCOMPARE(flag, modificado);
        QCOMPARE(novo->isEnabled(), !modificado);
        QCOMPARE(salva->isEnabled(), modificado);
        QCOMPARE(cancela->isEnabled(), modificado);
        // Cleared by the register, the buttons follow what is still pending.
        grupo.limpa();
        QCOMPARE(flag, grupo.pendente());
        QCOMPARE(salva->isEnabled(), grupo.pendente());
    }
};

QTEST_MAIN(TestPendencias)
#include "tst_pendencias.moc"
