// The target register, opened by class name offscreen with the map on the page stand-in: the
// save checks, circles and polygons as stored, the customer link, the polygon procedures, the
// map's shape and click rules, the rights, the vector preview, the import and the usage log.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/Parametros.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlvo.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "maps/targets/USelPFJ.h"
#include "maps/vector/MapaDemo.h"
#include "maps/vector/RegistraJanelas.h"
#include "maps/vector/UMapaPonto.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tests/maps/FakePage.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::test::FakePage;
using kdv::ui::MsgButton;

namespace {

const QString kConfirma = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kFormato = QStringLiteral("É necessário selecionar o formato do alvo.");
const QString kNome = QStringLiteral("Nome/Descrição do alvo deve ser informada!");
const QString kTipo = QStringLiteral("Tipo de Alvo deve ser informado!");
const QString kRaio = QStringLiteral("Raio do alvo deve ser informado!");
const QString kLocal = QStringLiteral(
    "Você deve informar ao menos UM local para o alvo (Cidade, Pessoa Jurídica, Ponto de Apoio ou "
    "Referência)!");
const QString kSemPoligono = QStringLiteral(
    "O alvo está definido como polígono porém, não foi criado nenhum polígono no mapa.");
const QString kJaExiste =
    QStringLiteral("Já existe alvo cadastrado com este nome e com o mesmo tipo de alvo.");
const QString kCruzado = QStringLiteral(
    "Ocorreu um erro o tentar gravar o polígono do alvo no banco. Verifique se o mesmo possui "
    "pontos cruzados (formato estrela), os quais não são permitidos!");
const QString kNaoGravou =
    QStringLiteral("Não foi possível gravar o polígono do alvo. Por favor, verifique!");

QStringList todosDireitos() {
    QStringList r;
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        r << QStringLiteral("2000170%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

// The triangle the page draws, as its ring answer (then "|" and the ring backwards, with the
// page's closing comma).
const QString kTriangulo = QStringLiteral(
    "-46.6 -23.5,-46.5 -23.5,-46.6 -23.4,-46.6 -23.5,|-46.6 -23.5,-46.6 -23.4,-46.5 -23.5,-46.6 "
    "-23.5,");
// A ring whose edges cross (a bow tie).
const QString kGravata = QStringLiteral(
    "-46.6 -23.5,-46.5 -23.4,-46.5 -23.5,-46.6 -23.4,-46.6 -23.5,|-46.6 -23.5,-46.6 -23.4,-46.5 "
    "-23.5,-46.5 -23.4,-46.6 -23.5,");

}  // namespace

class TestCadAlvo : public kdv::test::PlacesFixture {
    Q_OBJECT

    FakePage* page_ = nullptr;
    FabricaCanalMapa anterior_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> modal_;
    // The page's answers to the polygon calls.
    QString raio_ = QStringLiteral("37");
    QString centro_ = QStringLiteral("-23,55050049|-46,63330078");
    QString poligono_ = kTriangulo;

    TfrmCadAlvo* abre(int codModulo = 20) {
        auto* w = open<TfrmCadAlvo>("TfrmCadAlvo", codModulo);
        if (!w)
            return nullptr;
        page_->say(QStringLiteral("event=mapload&"));
        settle();
        return w;
    }
    static QVariant campo(TfrmCadAlvo* w, const char* nome) {
        return w->cdSetPri->fieldByName(QLatin1String(nome)).value();
    }
    QString scripts() const { return page_->scripts.join(u'\n'); }
    int alvo(const QString& nome) {
        return db_
            ->value(QStringLiteral("SELECT CDALVO FROM ALVO WHERE DSNOMEALVO = '%1'").arg(nome))
            .toInt();
    }
    // A new circle: name, type, a city as its place (its centre), the radius.
    void novoCirculo(TfrmCadAlvo* w, const QString& nome, const QString& tipo = "POSTO",
                     const QString& raio = "1000") {
        w->pbNovo->click();
        QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        if (!nome.isEmpty())
            type(w->edNome, nome);
        if (!tipo.isEmpty())
            choose(w->cbTipoAlvo, tipo);
        choose(w->cbTpOrigem, QStringLiteral("Cidade"));
        choose(w->cbCidade, QStringLiteral("SÃO PAULO/SP"));
        type(w->edRaio, raio);
        w->edNome->setFocus();
    }
    // BOAMESA picked through the person picker.
    void escolheBoaMesa(TfrmCadAlvo* w) {
        modal_->expect([](QDialog& d) {
            auto* s = qobject_cast<TfrmSelPFJ*>(&d);
            if (!s)
                return int(QDialog::Rejected);
            s->edtLocalizar->setText(QStringLiteral("BOAMESA"));
            s->btnPesquisar->click();
            s->btnConfirmar->click();
            return s->result();
        });
        w->btnPFJ->click();
    }
    void salva(TfrmCadAlvo* w, const QStringList& depois = {}) {
        boxes_->answer(MsgButton::Yes, kConfirma);
        for (const QString& t : depois)
            boxes_->answer(MsgButton::Ok, t);
        w->pbSalva->click();
        settle();
    }
    // A new polygon drawn on the page (its end announced), with a place.
    void novoPoligono(TfrmCadAlvo* w, const QString& nome) {
        w->pbNovo->click();
        type(w->edNome, nome);
        choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        choose(w->cbTpOrigem, QStringLiteral("Cidade"));
        choose(w->cbCidade, QStringLiteral("CAMPINAS/SP"));
        w->frameGoogleMap1->rbPoligono->click();
        page_->say(QStringLiteral("event=endline&latcentro=-23.45&longcentro=-46.55&raio=37&"));
        settle();
    }
    // A stored polygon target (type 1), as the procedure keeps it.
    int poligonoGuardado(const QString& nome) {
        exec(QStringLiteral("INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, "
                            "CdCid, cdTpAlvo, CdOp, flTpAlvo, flPoligono) VALUES ('%1', -23.45, "
                            "-46.55, 37, 3509502, 1, 3, 3, 1)")
                 .arg(nome));
        const int cd = alvo(nome);
        const auto r = rows(QStringLiteral("EXEC SPGRAVAPOLIGONO %1, '%2'")
                                .arg(cd)
                                .arg(QString(kTriangulo).chopped(1)));
        if (r.isEmpty() || r[0][0].toInt() != 0)
            qWarning("polygon not stored");
        return cd;
    }

private slots:
    void initTestCase() {
        kdv::maps::targets::registraJanelas();
        kdv::maps::vector::registraJanelas();
    }
    void init() {
        setUp();
        grant(todosDireitos());
        anterior_ = InstalaFabricaCanalMapa([this] {
            auto p = std::make_unique<FakePage>();
            page_ = p.get();
            p->onScript = [this, pg = p.get()](const QString& code) {
                if (code.contains(QStringLiteral("retornaRaioPoligono(")))
                    pg->answerLater(raio_);
                else if (code.contains(QStringLiteral("retornaCentroPoligono(")))
                    pg->answerLater(centro_);
                else if (code.contains(QStringLiteral("retornaPoligono(")))
                    pg->answerLater(poligono_);
            };
            return p;
        });
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        modal_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        raio_ = QStringLiteral("37");
        centro_ = QStringLiteral("-23,55050049|-46,63330078");
        poligono_ = kTriangulo;
        exec(QStringLiteral(
            "INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES (1, 'CLIENTE', 1), "
            "(2, 'POSTO', 1), (3, 'ANTIGO', 0)"));
        exec(QStringLiteral(
            "INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, CdCid, cdTpAlvo, "
            "CdOp, flTpAlvo, flPoligono) VALUES ('AUTO POSTO CENTRAL', -23.5, -46.5, 300, "
            "3550308, 2, 3, 3, 0), ('PÁTIO LESTE', -23.5, -46.5, 500, 3550308, 1, 3, 3, 0)"));
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (cdPFJ, dsNome, CdCid, nrCGCCPF) VALUES "
            "(101, 'BOAMESA', 3509502, '11222333000181'), (102, 'TRANSPORTES ACME', 3550308, "
            "'22333444000155'), (103, 'INATIVO', 3550308, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO Cliente (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 0)"));
    }
    void cleanup() {
        QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join('\n')));
        InstalaFabricaCanalMapa(anterior_);
        modal_.reset();
        files_.reset();
        tearDown();
    }

    // Each check of the save stops it with its text, in the order of the checks; nothing is
    // stored and the row stays in insert mode.
    void saveChecksInOrder_data() {
        QTest::addColumn<int>("preenchidos");
        QTest::addColumn<bool>("pergunta");  // the confirmation comes before the message
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("no shape") << 0 << false << kFormato << QString();
        QTest::newRow("name") << 1 << false << kNome << "Atenção!";
        QTest::newRow("type") << 2 << false << kTipo << "Atenção!";
        QTest::newRow("radius") << 3 << true << kRaio << "Aviso!";
        QTest::newRow("place") << 4 << true << kLocal << "Aviso!";
    }
    void saveChecksInOrder() {
        QFETCH(int, preenchidos);
        QFETCH(bool, pergunta);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        auto* w = abre();
        QVERIFY(w);
        w->pbNovo->click();
        TframeGoogleMap* f = w->frameGoogleMap1;
        if (preenchidos == 0)
            for (QRadioButton* rb : {f->rbPonto, f->rbPoligono}) {
                rb->setAutoExclusive(false);
                rb->setChecked(false);
                rb->setAutoExclusive(true);
            }
        if (preenchidos >= 2)
            type(w->edNome, QStringLiteral("NOVO ALVO"));
        if (preenchidos >= 3)
            choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        if (preenchidos >= 4) {
            typeCoordinate(w->edLatCentro, QStringLiteral("23:00:00(S)"));
            typeCoordinate(w->edLongCentro, QStringLiteral("047:00:00(O)"));
            type(w->edRaio, QStringLiteral("500"));
            w->edNome->setFocus();
        }
        if (pergunta)
            boxes_->answer(MsgButton::Yes, kConfirma);
        boxes_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        checkBoxes();
        if (!titulo.isEmpty())
            QCOMPARE(boxes_->shown().last().caption, titulo);
        QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM ALVO")).toInt(), 2);
    }

    // The name test is containment within the same type, with "%" and "_" as plain letters.
    void nameContainment_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("part of another's name") << "POSTO"
                                                << "POSTO" << true;
        QTest::newRow("the same name") << "AUTO POSTO CENTRAL"
                                       << "POSTO" << true;
        QTest::newRow("another type") << "POSTO"
                                      << "CLIENTE" << false;
        QTest::newRow("percent") << "%"
                                 << "POSTO" << false;
        QTest::newRow("underscore") << "A_TO"
                                    << "POSTO" << false;
    }
    void nameContainment() {
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        QFETCH(bool, recusado);
        auto* w = abre();
        QVERIFY(w);
        novoCirculo(w, nome, tipo);
        if (recusado) {
            boxes_->answer(MsgButton::Ok, kJaExiste);
            w->pbSalva->click();
            QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        } else {
            salva(w);
            QCOMPARE(alvo(nome) > 0, true);
        }
        checkBoxes();
    }

    // A new circle at the centre of existing targets lists them, and is saved once the list is
    // closed. The box of 1,000 m around -23.5 / -46.5 is 1000 / 105984 degrees each way; the row
    // keeps the centre and radius, its corners unwritten, and the window is left without a row.
    void newCircleOnAnExistingCentre() {
        auto* w = abre();
        QVERIFY(w);
        novoCirculo(w, QStringLiteral("NOVO CENTRO"), QStringLiteral("CLIENTE"), QString());
        typeCoordinate(w->edLatCentro, QStringLiteral("23:30:00(S)"));
        typeCoordinate(w->edLongCentro, QStringLiteral("046:30:00(O)"));
        type(w->edRaio, QStringLiteral("1000"));
        w->edNome->setFocus();
        QCOMPARE(w->edLatIE->text(), QStringLiteral("23:30:34(S)"));
        QCOMPARE(w->edLongIE->text(), QStringLiteral("046:30:34(O)"));
        QCOMPARE(w->edLatSD->text(), QStringLiteral("23:29:26(S)"));
        QCOMPARE(w->edLongSD->text(), QStringLiteral("046:29:26(O)"));
        QCOMPARE(w->frameGoogleMap1->RaioCirculo, 1000);
        QStringList listados;
        QString titulo;
        modal_->expect([&](QDialog& d) {
            titulo = d.windowTitle();
            auto* grade = d.findChild<kdv::controls::DBGrid*>();
            if (grade && grade->dataModel())
                for (int i = 0; i < grade->dataModel()->rowCount(); ++i)
                    listados << grade->dataModel()->index(i, 0).data().toString();
            return int(QDialog::Rejected);
        });
        salva(w);
        checkBoxes();
        QCOMPARE(titulo, QStringLiteral("Alvos existentes com as coordenadas informadas"));
        QCOMPARE(listados, QStringList({"AUTO POSTO CENTRAL", "PÁTIO LESTE"}));
        const auto r = rows(QStringLiteral(
            "SELECT vlLatCentro, vlLongCentro, vlRaio, vlLatIE, vlLongSD, CdOp, flPoligono, "
            "CdCid, flTpAlvo FROM ALVO WHERE dsNomeAlvo = 'NOVO CENTRO'"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toDouble(), -23.5);
        QCOMPARE(r[0][1].toDouble(), -46.5);
        QCOMPARE(r[0][2].toInt(), 1000);
        QVERIFY(r[0][3].isNull() && r[0][4].isNull());
        QCOMPARE(r[0][5].toInt(), 7);
        QCOMPARE(r[0][6].toInt(), 0);
        QCOMPARE(r[0][7].toInt(), 3550308);
        QCOMPARE(r[0][8].toInt(), 3);
        QCOMPARE(w->cdSetPri->rowCount(), 0);
        // The map is reset after the save.
        QVERIFY(scripts().contains(QStringLiteral("map.setZoom(3);")));
        QVERIFY(scripts().contains(QStringLiteral("CentralizaPontoMapa(-15.7699298,-40.4469157)")));
    }

    // "Carrega cadastro de clientes" with one active customer: a name of at most 7 characters
    // (trimmed) is followed by " - " and the customer's city, a longer one stands alone; the
    // item carries the customer's code. With no active customer the drop-down stays empty and
    // disabled.
    void customerListNames_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("cidade");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("6") << "ACMEBR" << QVariant(3509502) << QStringList{"ACMEBR - CAMPINAS"};
        QTest::newRow("7") << "ACMEBRA" << QVariant(3550308) << QStringList{"ACMEBRA - SÃO PAULO"};
        QTest::newRow("8") << "ACMEBRAS" << QVariant(3509502) << QStringList{"ACMEBRAS"};
        QTest::newRow("7 between blanks")
            << "  ACMEBRA  " << QVariant(3509502) << QStringList{"ACMEBRA - CAMPINAS"};
        QTest::newRow("8 with a blank inside")
            << "ACME BRA" << QVariant(3509502) << QStringList{"ACME BRA"};
        QTest::newRow("7 without city") << "ACMEBRA" << QVariant() << QStringList{"ACMEBRA - "};
        QTest::newRow("none active") << QString() << QVariant() << QStringList{};
    }
    void customerListNames() {
        QFETCH(QString, nome);
        QFETCH(QVariant, cidade);
        QFETCH(QStringList, itens);
        exec(QStringLiteral("UPDATE Cliente SET flsituacao = 0"));
        if (!nome.isEmpty()) {
            exec(QStringLiteral("INSERT INTO CADASTROPFJ (cdPFJ, dsNome, CdCid) VALUES (201, "
                                "'%1', %2)")
                     .arg(nome, cidade.isNull() ? QStringLiteral("NULL") : cidade.toString()));
            exec(QStringLiteral("INSERT INTO Cliente (cdCli, flsituacao) VALUES (201, 1)"));
        }
        auto* w = abre();
        QVERIFY(w);
        QVERIFY(!w->cbCliente->isEnabled());
        w->btnCarregaClientes->click();
        QStringList lidos;
        for (int i = 0; i < w->cbCliente->count(); ++i) {
            lidos << w->cbCliente->itemText(i);
            QCOMPARE(w->cbCliente->itemData(i).toInt(), 201);
        }
        QCOMPARE(lidos, itens);
        QCOMPARE(w->cbCliente->isEnabled(), !itens.isEmpty());
        QCOMPARE(w->cbCliente->currentIndex(), -1);
    }

    // A polygon is stored with corners 0, the page's size as radius, its centre rounded to
    // whole seconds, the ring text without its last character, and its vertices in order; the
    // customer link and the polygon go under the new code although the same operator saved
    // another target after the apply.
    void polygonAndCustomerUnderTheNewCode() {
        auto* w = abre();
        QVERIFY(w);
        novoPoligono(w, QStringLiteral("CERCA NOVA"));
        QCOMPARE(w->frameGoogleMap1->GoogleMap1->EstadoPoligono, short(9));
        QCOMPARE(campo(w, "FLPOLIGONO").toInt(), 1);
        w->btnCarregaClientes->click();
        QVERIFY(w->cbCliente->isEnabled());
        QCOMPARE(w->cbCliente->count(), 2);
        choose(w->cbCliente, QStringLiteral("BOAMESA - CAMPINAS"));
        w->AposAplicar = [this] {
            exec(
                QStringLiteral("INSERT INTO ALVO (dsNomeAlvo, cdTpAlvo, CdOp) VALUES "
                               "('OUTRO DO OPERADOR', 1, 7)"));
        };
        salva(w);
        checkBoxes();
        const int cd = alvo(QStringLiteral("CERCA NOVA"));
        QVERIFY(cd > 0);
        QVERIFY(alvo(QStringLiteral("OUTRO DO OPERADOR")) > cd);
        const auto r = rows(
            QStringLiteral(
                "SELECT vlLatIE, vlLongIE, vlLatSD, vlLongSD, vlRaio, vlLatCentro, vlLongCentro, "
                "dsCoordPoligono, flPoligono FROM ALVO WHERE cdAlvo = %1")
                .arg(cd));
        QCOMPARE(r.size(), 1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(r[0][i].toDouble(), 0.0);
        QCOMPARE(r[0][4].toInt(), 37);
        // -23.55050049 is 23°33'01.8" and -46.6333 is 46°37'59.9": whole seconds.
        QVERIFY(std::abs(r[0][5].toDouble() - -(23 + 33 / 60.0 + 2 / 3600.0)) < 1e-9);
        QVERIFY(std::abs(r[0][6].toDouble() - -(46 + 38 / 60.0)) < 1e-9);
        QCOMPARE(QString::fromUtf8(r[0][7].toByteArray()), kTriangulo.chopped(1));
        QCOMPARE(r[0][8].toInt(), 1);
        // The link under the new code, to the chosen customer, stamped by the operator now.
        KDV_COMPARE_ROWS(kdv::test::rows::AlvoCliente,
                         kdv::test::readRows(kdv::test::rows::AlvoCliente,
                                             QStringLiteral("cdAlvo = %1 OR CdCli = 101").arg(cd)),
                         QStringList{QStringLiteral("%1|101|7|agora|agora").arg(cd)});
        QCOMPARE(rows(QStringLiteral("EXEC SPRETORNAPONTOSPOLIGONO %1").arg(cd)),
                 QList<QVariantList>({{-23.5, -46.6}, {-23.5, -46.5}, {-23.4, -46.6}}));
        QCOMPARE(w->cbCliente->currentIndex(), -1);
    }

    // A polygon whose state is neither changed nor finished is refused.
    void polygonNotDrawnRefused() {
        auto* w = abre();
        QVERIFY(w);
        w->pbNovo->click();
        type(w->edNome, QStringLiteral("SEM DESENHO"));
        choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        w->frameGoogleMap1->rbPoligono->click();
        QCOMPARE(w->frameGoogleMap1->GoogleMap1->EstadoPoligono, short(0));
        salva(w, {kSemPoligono});
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        QCOMPARE(alvo(QStringLiteral("SEM DESENHO")), 0);
    }

    // Past the empty map, the save takes a polygon the page reports finished (9) or changed (5),
    // and refuses one whose drawing has only been started (2).
    void polygonStateAtTheSave_data() {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("grava");
        QTest::newRow("finished") << QString() << 9 << true;
        QTest::newRow("changed")
            << QStringLiteral("event=editpoint&latcentro=-23.46&longcentro=-46.56&raio=38&") << 5
            << true;
        QTest::newRow("being drawn") << QStringLiteral("habilita") << 2 << false;
    }
    void polygonStateAtTheSave() {
        QFETCH(QString, passo);
        QFETCH(int, estado);
        QFETCH(bool, grava);
        auto* w = abre();
        QVERIFY(w);
        if (passo == QLatin1String("habilita")) {
            w->pbNovo->click();
            type(w->edNome, QStringLiteral("CERCA ESTADO"));
            choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
            choose(w->cbTpOrigem, QStringLiteral("Cidade"));
            choose(w->cbCidade, QStringLiteral("CAMPINAS/SP"));
            w->frameGoogleMap1->rbPoligono->click();
            w->frameGoogleMap1->btnHabilitarPoligono->click();
        } else {
            novoPoligono(w, QStringLiteral("CERCA ESTADO"));
            if (!passo.isEmpty())
                page_->say(passo);
            settle();
        }
        QCOMPARE(w->frameGoogleMap1->GoogleMap1->EstadoPoligono, short(estado));
        salva(w, grava ? QStringList() : QStringList{kSemPoligono});
        checkBoxes();
        QCOMPARE(alvo(QStringLiteral("CERCA ESTADO")) > 0, grava);
    }

    // The procedure refuses a crossing ring with its error code and an unreadable one with an
    // error; the row itself stays saved, without a polygon.
    void polygonStoreFailures_data() {
        QTest::addColumn<QString>("anel");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("edges cross") << kGravata << kNaoGravou;
        QTest::newRow("not a ring") << "-46.6 x,-46.5 -23.5,|" << kCruzado;
    }
    void polygonStoreFailures() {
        QFETCH(QString, anel);
        QFETCH(QString, mensagem);
        poligono_ = anel;
        auto* w = abre();
        QVERIFY(w);
        novoPoligono(w, QStringLiteral("CERCA RUIM"));
        salva(w, {mensagem});
        checkBoxes();
        const int cd = alvo(QStringLiteral("CERCA RUIM"));
        QVERIFY(cd > 0);
        QVERIFY(
            db_->value(QStringLiteral("SELECT dsCoordPoligono FROM ALVO WHERE cdAlvo = %1").arg(cd))
                .isNull());
        QVERIFY(rows(QStringLiteral("EXEC SPRETORNAPONTOSPOLIGONO %1").arg(cd)).isEmpty());
    }

    // A failure of the apply is shown as "Erro " and its message; the row stays with what was
    // typed, and a later save stores it.
    void failedApplyKeepsTheRow() {
        auto* w = abre();
        QVERIFY(w);
        novoCirculo(w, QStringLiteral("FALHA NA GRAVACAO"), QStringLiteral("CLIENTE"));
        exec(QStringLiteral("ALTER TABLE ALVO DROP COLUMN flPermiteInstrucao"));
        boxes_->answer(MsgButton::Yes, kConfirma);
        boxes_->answer(MsgButton::Ok);
        w->pbSalva->click();
        checkBoxes();
        QVERIFY2(boxes_->shown().last().text.startsWith(QStringLiteral("Erro ")),
                 qPrintable(boxes_->shown().last().text));
        QVERIFY(w->cdSetPri->state() == DataSetState::Edit ||
                w->cdSetPri->state() == DataSetState::Insert);
        QCOMPARE(w->edNome->text(), QStringLiteral("FALHA NA GRAVACAO"));
        QCOMPARE(w->edRaio->text(), QStringLiteral("1000"));
        QVERIFY(w->Modificado);
        exec(QStringLiteral("ALTER TABLE ALVO ADD flPermiteInstrucao SMALLINT NULL"));
        salva(w);
        checkBoxes();
        QCOMPARE(rows(QStringLiteral("SELECT vlRaio, CdCid FROM ALVO WHERE dsNomeAlvo = "
                                     "'FALHA NA GRAVACAO'")),
                 QList<QVariantList>({{1000, 3550308}}));
    }

    // A saved polygon switched to a circle loses its polygon text only when no customer is
    // chosen.
    void switchToCircle_data() {
        QTest::addColumn<bool>("comCliente");
        QTest::newRow("no customer") << false;
        QTest::newRow("customer chosen") << true;
    }
    void switchToCircle() {
        QFETCH(bool, comCliente);
        const int cd = poligonoGuardado(QStringLiteral("CERCA VELHA"));
        auto* w = abre();
        QVERIFY(w);
        w->RecuperaRegistro(cd);
        QVERIFY(w->frameGoogleMap1->rbPoligono->isChecked());
        QVERIFY(scripts().contains(QStringLiteral("L.latLng(-23.4,-46.6)")));
        type(w->edNome, QStringLiteral("CERCA REDONDA"));
        QCOMPARE(w->cdSetPri->state(), DataSetState::Edit);
        w->frameGoogleMap1->rbPonto->click();
        QCOMPARE(campo(w, "FLPOLIGONO").toInt(), 0);
        if (comCliente) {
            w->btnCarregaClientes->click();
            choose(w->cbCliente, QStringLiteral("TRANSPORTES ACME"));
        }
        salva(w);
        checkBoxes();
        QCOMPARE(db_->value(QStringLiteral("SELECT flPoligono FROM ALVO WHERE cdAlvo = %1").arg(cd))
                     .toInt(),
                 0);
        QCOMPARE(
            db_->value(QStringLiteral("SELECT dsCoordPoligono FROM ALVO WHERE cdAlvo = %1").arg(cd))
                .isNull(),
            !comCliente);
    }

    // With "Navegar no mapa sem alterá-lo" checked a click leaves the centre alone; unchecked it
    // takes the clicked point (not where the mouse went while the circle was drawn) and starts
    // an edit.
    void clicksAndNavigation_data() {
        QTest::addColumn<bool>("navegar");
        QTest::newRow("navigating") << true;
        QTest::newRow("placing") << false;
    }
    void clicksAndNavigation() {
        QFETCH(bool, navegar);
        auto* w = abre();
        QVERIFY(w);
        w->RecuperaRegistro(alvo(QStringLiteral("AUTO POSTO CENTRAL")));
        QVERIFY(w->frameGoogleMap1->cbNavegarMapa->isChecked());
        w->frameGoogleMap1->cbNavegarMapa->setChecked(navegar);
        // The page moves on while it draws the circle: a mouse move arrives meanwhile.
        page_->onScript = [this, antes = page_->onScript](const QString& code) {
            antes(code);
            if (code.contains(QStringLiteral("addCirculoMapa(")))
                page_->say(QStringLiteral("event=mousemove&x=-22.6&y=-47.3&"));
        };
        page_->say(QStringLiteral("event=mapclick&x=-22.5&y=-47.25&"));
        settle();
        QCOMPARE(w->edLatCentro->text(),
                 navegar ? QStringLiteral("23:30:00(S)") : QStringLiteral("22:30:00(S)"));
        QCOMPARE(w->edLongCentro->text(),
                 navegar ? QStringLiteral("046:30:00(O)") : QStringLiteral("047:15:00(O)"));
        QCOMPARE(w->cdSetPri->state(), navegar ? DataSetState::Browse : DataSetState::Edit);
    }

    // Under another module no right is read: the form's hidden buttons stay hidden.
    void rightsOnlyUnderModule20_data() {
        QTest::addColumn<int>("modulo");
        QTest::newRow("20") << 20;
        QTest::newRow("30") << 30;
    }
    void rightsOnlyUnderModule20() {
        QFETCH(int, modulo);
        auto* w = abre(modulo);
        QVERIFY(w);
        for (QPushButton* b : {w->pbNovo, w->pbSalva, w->pbPesquisa, w->btnMapa, w->pbCancela})
            QCOMPARE(b->isHidden(), modulo != 20);
        QVERIFY(w->pbExclui->isHidden());
        QCOMPARE(w->btnCarregaClientes->isEnabled(), modulo == 20);
        grant({QStringLiteral("200017001")});
        w->pbNovo->click();
        // Without the edit right typing still fills a new row; the import needs its own right.
        QVERIFY(w->pbSalva->isHidden() == (modulo != 20));
        QVERIFY(w->btnImportar->isHidden() == (modulo == 20));
    }

    // "Mapa": the vector map around the target, after the target area, default view and
    // centre; without a radius, the warning.
    void vectorPreview() {
        QTemporaryDir mapas;
        QVERIFY(kdv::maps::vector::EscreveMapaDemo(mapas.path()));
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"), mapas.path());
        auto* w = abre();
        QVERIFY(w);
        w->RecuperaRegistro(alvo(QStringLiteral("AUTO POSTO CENTRAL")));
        kdv::carto::TSpatialObjInfo info;
        QPointF centro;
        modal_->expect([&](QDialog& d) {
            auto* m = qobject_cast<kdv::maps::vector::TfrmMapaPonto*>(&d);
            if (!m)
                m = d.findChild<kdv::maps::vector::TfrmMapaPonto*>();
            for (QObject* p = d.parent(); !m && p; p = p->parent())
                m = qobject_cast<kdv::maps::vector::TfrmMapaPonto*>(p);
            if (m && m->cgfPonto->ReadObject(1, info, nullptr)) {
                const auto r = m->gv->Display().Requested();
                centro = QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            }
            return int(QDialog::Rejected);
        });
        w->btnMapa->click();
        QCOMPARE(modal_->ran().size(), 1);
        QCOMPARE(info.Style.PenColor, 255);
        QCOMPARE(info.Style.BrushColor, 12103088);
        QVERIFY(std::abs((info.Extents.Left + info.Extents.Right) / 2 - -46.5) < 1e-9);
        QVERIFY(std::abs((info.Extents.Top + info.Extents.Bottom) / 2 - -23.5) < 1e-9);
        // 300 m: the ellipse spans 2 * 300 * 4.717693236718e-6 * 2 degrees.
        QVERIFY(std::abs(info.Extents.Right - info.Extents.Left - 300 * 4.717693236718e-6 * 4) <
                1e-9);
        QVERIFY(std::abs(centro.x() - -46.5) < 1e-6 && std::abs(centro.y() - -23.5) < 1e-6);

        w->edRaio->setFocus();
        w->edRaio->selectAll();
        QTest::keyClick(w->edRaio, Qt::Key_Delete);
        w->edNome->setFocus();
        boxes_->answer(MsgButton::Ok, QStringLiteral("Informe Latitude/Longitude/Raio corretos"));
        w->btnMapa->setEnabled(true);
        w->btnMapa->click();
        checkBoxes();
        QCOMPARE(modal_->ran().size(), 1);
    }

    // The page loaded enables "Importar" under its right, the window still without a row; the
    // next change of the row's state applies the rights again (importing then needs an edit).
    void importEnabledOnceThePageLoads_data() {
        QTest::addColumn<bool>("direito");
        QTest::newRow("with 200017014") << true;
        QTest::newRow("without it") << false;
    }
    void importEnabledOnceThePageLoads() {
        QFETCH(bool, direito);
        if (!direito) {
            QStringList outros = todosDireitos();
            outros.removeAll(QStringLiteral("200017014"));
            grant(outros);
        }
        auto* w = open<TfrmCadAlvo>("TfrmCadAlvo", 20);
        QVERIFY(w);
        settle();
        QVERIFY(!w->btnImportar->isEnabled());
        page_->say(QStringLiteral("event=mapload&"));
        settle();
        QCOMPARE(w->cdSetPri->state(), DataSetState::Browse);
        QCOMPARE(w->btnImportar->isHidden(), !direito);
        QCOMPARE(w->btnImportar->isEnabled(), direito);
        w->RecuperaRegistro(alvo(QStringLiteral("AUTO POSTO CENTRAL")));
        QVERIFY(!w->btnImportar->isEnabled());
    }

    // "Importar" runs the chosen file as one script, its line breaks removed.
    void importRunsTheFile() {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("posicoes.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("addCirculoMapa(-23.5,-46.5,\r\n50,'azul',false);\nmarca();\n");
        f.close();
        auto* w = abre();
        QVERIFY(w);
        w->pbNovo->click();
        QVERIFY(w->btnImportar->isEnabled());
        files_->answer(arquivo);
        page_->scripts.clear();
        w->btnImportar->click();
        QCOMPARE(files_->requests().size(), 1);
        QCOMPARE(files_->requests()[0].title,
                 QStringLiteral("Selecione o arquivos de coordenadas"));
        QCOMPARE(page_->scripts,
                 QStringList({"addCirculoMapa(-23.5,-46.5,50,'azul',false);marca();"}));
    }

    // One open usage row of the web map while the window is shown (the MDI area shows it twice
    // on opening), none once it has gone; "Ações do Alvo" opens the actions register under
    // module 20.
    void usageLogAndActions() {
        auto* w = abre();
        QVERIFY(w);
        QVERIFY(w->IdAberturaMapa() > 0);
        QCOMPARE(rows(QStringLiteral("SELECT flQualMapa, cdOp, dsTela FROM LogUtilizacaoMapa "
                                     "WHERE dtFechamento IS NULL")),
                 QList<QVariantList>({{2, 7, QStringLiteral("frmCadAlvo")}}));
        w->btnAcoes->click();
        TfrmCadAlvoAcao* acoes = nullptr;
        for (QWidget* janela : QApplication::allWidgets())
            if (auto* a = qobject_cast<TfrmCadAlvoAcao*>(janela))
                acoes = a;
        QVERIFY(acoes);
        QCOMPARE(acoes->CodModulo, 20);
        w->closeForm();
        settle();
        // Every row opened is closed once the window has gone.
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM LogUtilizacaoMapa WHERE "
                                           "dtFechamento IS NULL"))
                     .toInt(),
                 0);
    }

    // The whole row a save writes: a new circle on a reference point (stamped with its
    // inclusion only), and a stored polygon turned into a circle on a recipient's city with
    // every value changed. A circle leaves the corner columns as they were; the polygon text
    // goes when no customer is chosen.
    void savedRowWhole_data() {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("linha");
        QTest::newRow("new") << true
                             << "ALVO NOVO|-22.75|-47.25|1200|~|~|~|~|agora|~|~|~|1|~|2|7|2|1|0|~";
        QTest::newRow("changed")
            << false
            << "ALVO MUDADO|-23.5|-46.25|800|-21.6|-45.6|-21.4|-45.4|2020-01-02 "
               "03:04:05.000|agora|~|~|~|3509502|2|7|5|1|0|~";
    }
    void savedRowWhole() {
        QFETCH(bool, novo);
        QFETCH(QString, linha);
        int cd = 0;
        if (!novo) {
            exec(QStringLiteral(
                "INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, vlLatIE, "
                "vlLongIE, vlLatSD, vlLongSD, dtIncl, dtAlter, CdCid, cdTpAlvo, CdOp, flTpAlvo, "
                "flPermiteInstrucao, flPoligono) VALUES ('ALVO ANTIGO', -21.5, -45.5, 300, -21.6, "
                "-45.6, -21.4, -45.4, '2020-01-02 03:04:05', '2021-02-03 04:05:06', 3550308, 1, 3, "
                "3, 0, 1)"));
            cd = alvo(QStringLiteral("ALVO ANTIGO"));
            QCOMPARE(rows(QStringLiteral("EXEC SPGRAVAPOLIGONO %1, '%2'")
                              .arg(cd)
                              .arg(QString(kTriangulo).chopped(1)))
                         .value(0)
                         .value(0)
                         .toInt(),
                     0);
        }
        auto* w = abre();
        QVERIFY(w);
        if (novo) {
            w->pbNovo->click();
            type(w->edNome, QStringLiteral("ALVO NOVO"));
            choose(w->cbTipoAlvo, QStringLiteral("POSTO"));
            choose(w->cbTpOrigem, QStringLiteral("Ponto Referencia"));
            choose(w->cbRef, QStringLiteral("PEDÁGIO CAIEIRAS (PEDÁGIO)"));
            typeCoordinate(w->edLatCentro, QStringLiteral("22:45:00(S)"));
            typeCoordinate(w->edLongCentro, QStringLiteral("047:15:00(O)"));
            type(w->edRaio, QStringLiteral("1200"));
        } else {
            w->RecuperaRegistro(cd);
            QVERIFY(w->frameGoogleMap1->rbPoligono->isChecked());
            type(w->edNome, QStringLiteral("ALVO MUDADO"));
            choose(w->cbTipoAlvo, QStringLiteral("POSTO"));
            w->frameGoogleMap1->rbPonto->click();
            choose(w->cbTpOrigem, QStringLiteral("Destinatário"));
            choose(w->cbCidade, QStringLiteral("CAMPINAS/SP"));
            typeCoordinate(w->edLatCentro, QStringLiteral("23:30:00(S)"));
            typeCoordinate(w->edLongCentro, QStringLiteral("046:15:00(O)"));
            type(w->edRaio, QStringLiteral("800"));
        }
        w->cbPermiteInstrucao->click();
        w->edNome->setFocus();
        salva(w);
        checkBoxes();
        const QString nome = linha.section(u'|', 0, 0);
        KDV_COMPARE_ROWS(kdv::test::rows::Alvo,
                         kdv::test::readRows(kdv::test::rows::Alvo,
                                             QStringLiteral("dsNomeAlvo = '%1'").arg(nome)),
                         QStringList{linha});
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM ALVO")).toInt(), 3);
    }

    // The whole row of a polygon on a person or firm: a new one, and a stored circle redrawn as
    // a polygon. The corners become 0, the radius and the centre (whole seconds) come from the
    // page, the person picked goes to CdPFJ and the ring to the polygon text.
    // The page's centre: the longitude is read from the first ten characters after the bar
    // ("-46,250138" is 0.4968 s past 46°15', "-46,2501389" would round to the next second).
    void polygonRowWhole_data() {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("centro");
        QTest::addColumn<QString>("linha");
        QTest::newRow("new")
            << true << "-23,50000049|-46,25000010"
            << "CERCA PESSOA|-23.5|-46.25|37|0|0|0|0|agora|~|101|~|~|~|1|7|4|1|1|%1";
        QTest::newRow("new, longitude past ten characters")
            << true << "-23,50000049|-46,25013899"
            << "CERCA PESSOA|-23.5|-46.25|37|0|0|0|0|agora|~|101|~|~|~|1|7|4|1|1|%1";
        QTest::newRow("circle redrawn") << false << "-23,50000049|-46,25000010"
                                        << "CERCA ANTIGA|-23.5|-46.25|37|0|0|0|0|2020-01-02 "
                                           "03:04:05.000|agora|101|~|~|~|1|7|4|1|1|%1";
    }
    void polygonRowWhole() {
        QFETCH(bool, novo);
        QFETCH(QString, centro);
        QFETCH(QString, linha);
        centro_ = centro;
        int cd = 0;
        if (!novo) {
            exec(QStringLiteral(
                "INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, vlLatIE, "
                "vlLongIE, vlLatSD, vlLongSD, dtIncl, dtAlter, CdPFJ, cdTpAlvo, CdOp, flTpAlvo, "
                "flPermiteInstrucao, flPoligono) VALUES ('CERCA ANTIGA', -21.5, -45.5, 300, -21.6, "
                "-45.6, -21.4, -45.4, '2020-01-02 03:04:05', '2021-02-03 04:05:06', 102, 2, 3, 4, "
                "1, 0)"));
            cd = alvo(QStringLiteral("CERCA ANTIGA"));
        }
        auto* w = abre();
        QVERIFY(w);
        if (novo) {
            w->pbNovo->click();
            type(w->edNome, QStringLiteral("CERCA PESSOA"));
            choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
            choose(w->cbTpOrigem, QStringLiteral("CadastroPFJ"));
            QCOMPARE(w->edPFJ->text(), QString());
            w->cbPermiteInstrucao->click();
        } else {
            w->RecuperaRegistro(cd);
            QVERIFY(w->frameGoogleMap1->rbPonto->isChecked());
            QCOMPARE(w->edPFJ->text(), QStringLiteral("TRANSPORTES ACME"));
            choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        }
        escolheBoaMesa(w);
        QCOMPARE(w->edPFJ->text(), QStringLiteral("BOAMESA"));
        w->frameGoogleMap1->rbPoligono->click();
        page_->say(QStringLiteral("event=endline&latcentro=-23.45&longcentro=-46.55&raio=37&"));
        settle();
        QCOMPARE(w->frameGoogleMap1->GoogleMap1->EstadoPoligono, short(9));
        w->edNome->setFocus();
        salva(w);
        checkBoxes();
        const QByteArray anel = kTriangulo.chopped(1).toUtf8();
        linha =
            linha.arg(QStringLiteral("%1 bytes %2")
                          .arg(anel.size())
                          .arg(QString::fromLatin1(
                              QCryptographicHash::hash(anel, QCryptographicHash::Md5).toHex())));
        const QString nome = linha.section(u'|', 0, 0);
        KDV_COMPARE_ROWS(kdv::test::rows::Alvo,
                         kdv::test::readRows(kdv::test::rows::Alvo,
                                             QStringLiteral("dsNomeAlvo = '%1'").arg(nome)),
                         QStringList{linha});
    }

    // The origin kinds, whole and in order: each stores its number and opens only its own
    // place list (the city list serves two kinds).
    void originKinds_data() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("lista");
        QTest::newRow("support point") << 0 << 1 << "cbApoio";
        QTest::newRow("reference point") << 1 << 2 << "cbRef";
        QTest::newRow("city") << 2 << 3 << "cbCidade";
        QTest::newRow("person or firm") << 3 << 4 << "edPFJ btnPFJ";
        QTest::newRow("recipient") << 4 << 5 << "cbCidade";
    }
    void originKinds() {
        QFETCH(int, indice);
        QFETCH(int, valor);
        QFETCH(QString, lista);
        auto* w = abre();
        QVERIFY(w);
        QStringList textos;
        for (int i = 0; i < w->cbTpOrigem->count(); ++i)
            textos << w->cbTpOrigem->itemText(i);
        QCOMPARE(textos, QStringList({"Ponto Apoio", "Ponto Referencia", "Cidade", "CadastroPFJ",
                                      "Destinatário"}));
        w->pbNovo->click();
        choose(w->cbTpOrigem, textos[indice]);
        QCOMPARE(campo(w, "FLTPALVO").toInt(), valor);
        QStringList ligados;
        for (QWidget* c : std::initializer_list<QWidget*>{w->cbApoio, w->cbRef, w->cbCidade,
                                                          w->edPFJ, w->btnPFJ})
            if (c->isEnabled())
                ligados << c->objectName();
        QCOMPARE(ligados.join(u' '), lista);
    }

    // Each right alone, on a stored circle in browse and then in edit mode: the controls it
    // governs change and no other. A control reads "name" shown and enabled, "name-" shown and
    // disabled; a hidden one is left out.
    void rightsOneAtATime_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QStringList>("consulta");
        QTest::addColumn<QStringList>("edicao");
        QTest::newRow("none") << QString() << QStringList() << QStringList();
        QTest::newRow("200017001") << "200017001" << QStringList{"pbNovo", "pbSalva-", "pbCancela-"}
                                   << QStringList{"pbNovo-", "pbSalva", "pbCancela"};
        QTest::newRow("200017002") << "200017002" << QStringList{"pbSalva-", "pbCancela-"}
                                   << QStringList{"pbSalva", "pbCancela"};
        QTest::newRow("200017003") << "200017003" << QStringList() << QStringList();
        QTest::newRow("200017004")
            << "200017004" << QStringList{"pbPesquisa"} << QStringList{"pbPesquisa-"};
        QTest::newRow("200017006")
            << "200017006" << QStringList{"btnAcoes"} << QStringList{"btnAcoes-"};
        QTest::newRow("200017007")
            << "200017007" << QStringList{"btnMapa"} << QStringList{"btnMapa-"};
        QTest::newRow("200017008")
            << "200017008" << QStringList{"btnVerMapa"} << QStringList{"btnVerMapa"};
        QTest::newRow("200017009")
            << "200017009" << QStringList{"btnPosicionar"} << QStringList{"btnPosicionar"};
        QTest::newRow("200017010") << "200017010" << QStringList{"cbPermiteInstrucao"}
                                   << QStringList{"cbPermiteInstrucao"};
        QTest::newRow("200017011") << "200017011" << QStringList{"btnCarregaClientes"}
                                   << QStringList{"btnCarregaClientes"};
        QTest::newRow("200017012") << "200017012" << QStringList() << QStringList{"gbTipoSelecao"};
        QTest::newRow("200017013") << "200017013" << QStringList() << QStringList{"btnBuscaLocal"};
        QTest::newRow("200017014")
            << "200017014" << QStringList{"btnImportar-"} << QStringList{"btnImportar"};
    }
    void rightsOneAtATime() {
        QFETCH(QString, direito);
        QFETCH(QStringList, consulta);
        QFETCH(QStringList, edicao);
        grant(direito.isEmpty() ? QStringList() : QStringList{direito});
        auto* w = abre();
        QVERIFY(w);
        w->RecuperaRegistro(alvo(QStringLiteral("AUTO POSTO CENTRAL")));
        QCOMPARE(w->cdSetPri->state(), DataSetState::Browse);
        TframeGoogleMap* f = w->frameGoogleMap1;
        const QList<QWidget*> controles{w->pbNovo,
                                        w->pbSalva,
                                        w->pbCancela,
                                        w->pbExclui,
                                        w->pbPesquisa,
                                        w->btnAcoes,
                                        w->btnMapa,
                                        w->btnVerMapa,
                                        w->btnPosicionar,
                                        w->cbPermiteInstrucao,
                                        w->btnCarregaClientes,
                                        f->gbTipoSelecao,
                                        f->btnBuscaLocal,
                                        w->btnImportar};
        // Without a right these three stay shown and disabled.
        const QStringList sempre{"btnCarregaClientes-", "gbTipoSelecao-", "btnBuscaLocal-"};
        const auto estado = [&] {
            QStringList r;
            for (QWidget* c : controles)
                if (!c->isHidden())
                    r << c->objectName() + (c->isEnabled() ? QString() : QStringLiteral("-"));
            return r;
        };
        const auto esperado = [&](const QStringList& proprios) {
            QStringList r;
            for (QWidget* c : controles) {
                const QString n = c->objectName();
                for (const QString& e : proprios + sempre)
                    if (e == n || e == n + u'-') {
                        r << e;
                        break;
                    }
            }
            return r;
        };
        QCOMPARE(estado(), esperado(consulta));
        // A click that places the centre starts the edit, whatever the rights.
        f->cbNavegarMapa->setChecked(false);
        page_->say(QStringLiteral("event=mapclick&x=-22.5&y=-47.25&"));
        settle();
        QCOMPARE(w->cdSetPri->state(), DataSetState::Edit);
        QCOMPARE(estado(), esperado(edicao));
    }

    // A person picked and the origin then changed to a city: the person is not written.
    void personPickedThenCity() {
        auto* w = abre();
        QVERIFY(w);
        w->pbNovo->click();
        type(w->edNome, QStringLiteral("CERCA TROCADA"));
        choose(w->cbTipoAlvo, QStringLiteral("POSTO"));
        choose(w->cbTpOrigem, QStringLiteral("CadastroPFJ"));
        escolheBoaMesa(w);
        QCOMPARE(w->edPFJ->text(), QStringLiteral("BOAMESA"));
        choose(w->cbTpOrigem, QStringLiteral("Cidade"));
        choose(w->cbCidade, QStringLiteral("SÃO PAULO/SP"));
        type(w->edRaio, QStringLiteral("1000"));
        w->edNome->setFocus();
        salva(w);
        checkBoxes();
        QCOMPARE(
            rows(QStringLiteral("SELECT flTpAlvo, CASE WHEN CdPFJ IS NULL THEN 1 ELSE 0 END, CdCid "
                                "FROM ALVO WHERE "
                                "dsNomeAlvo = 'CERCA TROCADA'")),
            (QList<QVariantList>{{3, 1, 3550308}}));
    }

    // "Posicionar no Mapa" under its right needs a radius: a new target has none.
    void positionNeedsARadius() {
        grant({"200017001", "200017009"});
        auto* w = abre();
        QVERIFY(w);
        w->pbNovo->click();
        QVERIFY(!w->btnPosicionar->isHidden());
        QCOMPARE(w->edRaio->text(), QString());
        QVERIFY(!w->btnPosicionar->isEnabled());
        type(w->edRaio, QStringLiteral("1"));
        w->edNome->setFocus();
        QVERIFY(w->btnPosicionar->isEnabled());
        checkBoxes();
    }

    // Typing into a stored target starts an edit only under the edit right; the new-target
    // right alone does not give it.
    void typingEditsUnderItsRight_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<bool>("edita");
        QTest::newRow("edit right") << "200017002" << true;
        QTest::newRow("new right only") << "200017001" << false;
    }
    void typingEditsUnderItsRight() {
        QFETCH(QString, direito);
        QFETCH(bool, edita);
        grant({direito});
        auto* w = abre();
        QVERIFY(w);
        w->RecuperaRegistro(alvo(QStringLiteral("PÁTIO LESTE")));
        QCOMPARE(w->cdSetPri->state(), DataSetState::Browse);
        w->edNome->setFocus();
        QTest::keyClick(w->edNome, Qt::Key_End);
        QTest::keyClicks(w->edNome, QStringLiteral(" NORTE"));
        settle();
        QCOMPARE(w->cdSetPri->state(), edita ? DataSetState::Edit : DataSetState::Browse);
        QCOMPARE(campo(w, "DSNOMEALVO").toString(),
                 edita ? QStringLiteral("PÁTIO LESTE NORTE") : QStringLiteral("PÁTIO LESTE"));
    }

    // "&Cancelar" answered Yes drops the new row and resets the map.
    void cancelDropsTheRow() {
        auto* w = abre();
        QVERIFY(w);
        novoCirculo(w, QStringLiteral("DESISTO"));
        page_->scripts.clear();
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Deseja cancelar a inclusão ou alterações pendentes?"));
        w->pbCancela->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().defaultButton, MsgButton::No);
        QCOMPARE(w->cdSetPri->rowCount(), 0);
        QVERIFY(!w->Modificado);
        QVERIFY(scripts().contains(QStringLiteral("map.setZoom(3);")));
    }

    // Both answers of "&Cancelar" on a new target linked to a chosen customer: Yes drops the row
    // and empties and disables the customer drop-down; No keeps both as they were. The map is
    // reset either way.
    void cancelWithACustomerChosen_data() {
        QTest::addColumn<MsgButton>("resposta");
        QTest::newRow("yes") << MsgButton::Yes;
        QTest::newRow("no") << MsgButton::No;
    }
    void cancelWithACustomerChosen() {
        QFETCH(MsgButton, resposta);
        auto* w = abre();
        QVERIFY(w);
        novoCirculo(w, QStringLiteral("DESISTO"));
        w->btnCarregaClientes->click();
        choose(w->cbCliente, QStringLiteral("TRANSPORTES ACME"));
        QVERIFY(w->cbCliente->isEnabled());
        const bool modificado = w->Modificado;
        page_->scripts.clear();
        kdv::test::ExpectedBox pergunta;
        pergunta.text = QStringLiteral("Deseja cancelar a inclusão ou alterações pendentes?");
        pergunta.icon = kdv::ui::MsgIcon::Question;
        pergunta.caption = QStringLiteral("Confirmação");
        pergunta.buttons = MsgButton::Yes | MsgButton::No;
        pergunta.defaultButton = MsgButton::No;
        boxes_->answer(resposta, pergunta);
        w->pbCancela->click();
        settle();
        checkBoxes();
        QVERIFY(scripts().contains(QStringLiteral("map.setZoom(3);")));
        if (resposta == MsgButton::Yes) {
            QCOMPARE(w->cdSetPri->rowCount(), 0);
            QVERIFY(!w->Modificado);
            QVERIFY(!w->cdsCliente->isActive());
            QCOMPARE(w->cbCliente->count(), 0);
            QCOMPARE(w->cbCliente->currentIndex(), -1);
            QVERIFY(!w->cbCliente->isEnabled());
        } else {
            QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
            QCOMPARE(campo(w, "DSNOMEALVO").toString(), QStringLiteral("DESISTO"));
            QCOMPARE(w->Modificado, modificado);
            QVERIFY(w->cdsCliente->isActive());
            QCOMPARE(w->cbCliente->count(), 2);
            QCOMPARE(w->cbCliente->currentText(), QStringLiteral("TRANSPORTES ACME"));
            QVERIFY(w->cbCliente->isEnabled());
        }
    }
};

QTEST_MAIN(TestCadAlvo)
#include "tst_cadalvo.moc"
