// The non-conformity windows' questions with every answer they offer (the inclusion of one, the
// deletion from the list), and the entry dialog's checks failing in pairs, with the focus each
// one leaves.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/Varreduras.h"
#include "tests/trips/NConfFixture.h"
#include "trips/UNConfViag.h"
#include "trips/UNConfViagInc.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::kAgora;
using test::NConfFixture;
using ui::MsgButton;

class TestNConfViagRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<NConfFixture> f_;
    std::unique_ptr<TfrmNConfViagInc> d_;
    std::unique_ptr<TfrmNConfViag> w_;

    void recomeca() {
        d_.reset();
        w_.reset();
        f_.reset();
        f_ = std::make_unique<NConfFixture>();
    }
    // The entry dialog for trip 11 (driver 1), shown, with the class, type and date chosen.
    void entrada(const QString& classe, const QString& tipo) {
        recomeca();
        d_.reset(forms::Forms::create<TfrmNConfViagInc>(nullptr));
        d_->CdMonit = 900;
        d_->CdCli = QStringLiteral("101");
        d_->CdViag = QStringLiteral("11");
        d_->CdMot = QStringLiteral("1");
        d_->StrCdMotoristas = QStringLiteral("1");
        d_->NrPlaca = QStringLiteral("AAA1111");
        d_->CdEndRastr = QStringLiteral("777");
        d_->Inicializa();
        d_->show();
        d_->cbClasse->setCurrentIndex(d_->cbClasse->findText(classe));
        d_->cbTipo->setCurrentIndex(d_->cbTipo->findText(tipo));
        QVERIFY(d_->cbTipo->currentIndex() >= 0);
        d_->dfData->setText(QStringLiteral("10/05/2024 09:00:00"));
        d_->mmDescricao->setFocus();
    }
    // The list of monitoring 900's non-conformities with every right, searched once.
    void abreLista() {
        ListaDireitosAcesso() = {"300002001", "300002002", "300002003", "300002009"};
        w_.reset(forms::Forms::create<TfrmNConfViag>(nullptr));
        w_->CdMonit = 900;
        w_->FlMonitAndamento = true;
        w_->CdCli = QStringLiteral("101");
        w_->CdViag = QStringLiteral("11");
        w_->CdMot = QStringLiteral("1");
        w_->StrCdMotoristas = QStringLiteral("1");
        w_->Inicializa();
        w_->show();
    }
    QList<int> listadas() const {
        QList<int> r;
        for (int i = 0; i < w_->QueryNConf->rowCount(); ++i)
            r << w_->QueryNConf->valueAt(i, w_->QueryNConf->fieldByName("cdNConf").index()).toInt();
        return r;
    }
    int nconfs() const { return f_->db.value("SELECT COUNT(*) FROM NConf").toInt(); }
    void confereCaixas() {
        QCOMPARE(f_->caixas.unexpected(), QStringList());
        QCOMPARE(f_->caixas.pending(), 0);
    }
    // Nothing entered: no row, no notice, the dialog still open and "C&onfirma" enabled again.
    void nadaIncluido() {
        QCOMPARE(nconfs(), 0);
        QCOMPARE(f_->db.value("SELECT COUNT(*) FROM MonitNConf").toInt(), 0);
        QCOMPARE(f_->emails(), 0);
        QVERIFY(!d_->FlInseriu);
        QVERIFY(d_->isVisible());
        QVERIFY(d_->pbConfirma->isEnabled());
        confereCaixas();
    }

private slots:
    void initTestCase() { trips::registraJanelas(); }
    void cleanup() {
        d_.reset();
        w_.reset();
        f_.reset();
        ListaDireitosAcesso().clear();
    }

    // Yes enters the non-conformity, queues its notice and closes; No enters nothing and leaves
    // the dialog as it was.
    void inclusionQuestion() {
        test::cadaResposta(
            {.caixa =
                 {.text = QStringLiteral(
                      "Confirma a inclusão da Não Conformidade do tipo \"ATRASO NA ENTREGA\"?"),
                  .caption = QStringLiteral("Atenção"),
                  .buttons = MsgButton::Yes | MsgButton::No},
             .prepara =
                 [&] { entrada(QStringLiteral("QUALIDADE"), QStringLiteral("ATRASO NA ENTREGA")); },
             .passo = [&] { d_->pbConfirma->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QVERIFY(d_->FlInseriu);
                  QVERIFY(!d_->isVisible());
                  QCOMPARE(f_->db.rows("SELECT cdNConf, cdTpNConf FROM NConf"),
                           (QList<QVariantList>{{d_->CdNConf, 161}}));
                  QCOMPARE(f_->db.value("SELECT cdNConf FROM MonitNConf").toInt(), d_->CdNConf);
                  QCOMPARE(f_->emails(), 1);
                  confereCaixas();
              }},
             {MsgButton::No, [&] { nadaIncluido(); }}});
    }

    // The checks of "C&onfirma" in their order, two neighbours broken together: the type, a
    // date ahead of now (focus on the date), the operator of the "Eventos GP" classes, a date
    // that does not convert (focus on the date).
    void entryChecksTogether() {
        test::checagensEmPares(
            {.prepara =
                 [&] {
                     entrada(QStringLiteral("Eventos GP"), QStringLiteral("EVENTO GP"));
                     d_->btnCarregaOperadores->click();
                     d_->cbOperador->setCurrentIndex(d_->cbOperador->findText("OPERADOR NOVE"));
                     QVERIFY(d_->cbOperador->currentIndex() >= 0);
                     d_->mmDescricao->setFocus();
                 },
             .salva = [&] { d_->pbConfirma->click(); },
             .focado = [&] { return d_->focusWidget(); },
             .nadaGravado = [&] { nadaIncluido(); }},
            {{QStringLiteral("Você deve selecionar um Tipo de Não Conformidade."),
              [&] { d_->cbTipo->setCurrentIndex(-1); },
              {}},
             {QStringLiteral("Data da Não Conformidade não pode ser posterior à data atual. "
                             "Verifique!"),
              [&] { d_->dfData->setText(QStringLiteral("10/05/2024 10:01:00")); },
              [&] { return d_->dfData; }},
             {QStringLiteral("Para Não Conformidades das Classes \"Eventos GP\" e \"Eventos GP "
                             "Filial\" é obrigatória a seleção do Operador que as gerou."),
              [&] { d_->cbOperador->setCurrentIndex(-1); },
              {}},
             {QStringLiteral("Data da Não Conformidade está incorreta."),
              [&] { d_->dfData->setText(QStringLiteral("31/02/2024 09:00:00")); },
              [&] { return d_->dfData; }}});
    }

    // Deleting from the list: Yes takes the non-conformity off the list and marks its row; No
    // keeps it listed, linked and unmarked. Class 109 asks nothing further.
    void deletionQuestion() {
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Confirma exclusão da Não Conformidade selecionada?"),
                       .caption = QStringLiteral("Atenção!"),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara =
                 [&] {
                     recomeca();
                     f_->nconf(501, 180, kAgora.addSecs(-3600));
                     abreLista();
                     QCOMPARE(w_->QueryNConf->rowCount(), 1);
                 },
             .passo = [&] { w_->pbMenos->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(w_->QueryNConf->rowCount(), 0);
                  QCOMPARE(f_->db.rows("SELECT cdOpExclusao, dtExclusao FROM NConf"),
                           (QList<QVariantList>{{7, kAgora}}));
                  QCOMPARE(f_->db.value("SELECT COUNT(*) FROM MonitNConf").toInt(), 0);
                  QCOMPARE(f_->emails(), 0);
                  confereCaixas();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(w_->QueryNConf->rowCount(), 1);
                  QCOMPARE(f_->db
                               .value("SELECT COUNT(*) FROM NConf WHERE cdOpExclusao IS NULL AND "
                                      "dtExclusao IS NULL")
                               .toInt(),
                           1);
                  QCOMPARE(f_->db.value("SELECT COUNT(*) FROM MonitNConf").toInt(), 1);
                  QCOMPARE(f_->emails(), 0);
                  confereCaixas();
              }}});
    }

    // The period of the non-conformity's date takes whole days, from the first second of its
    // start to the last of its end, and lifts the 30-day limit; one that ends before it starts
    // or does not convert searches nothing and says nothing.
    void nonConformityDatePeriod() {
        recomeca();
        const QDateTime recente = kAgora.addSecs(-3600);
        f_->nconf(601, 161, QDateTime(QDate(2023, 1, 1), QTime(0, 0)), {}, recente);
        f_->nconf(602, 161, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)), {}, recente);
        f_->nconf(603, 161, QDateTime(QDate(2022, 12, 31), QTime(23, 59, 59)), {}, recente);
        f_->nconf(604, 161, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {}, recente);
        f_->nconf(605, 161, QDateTime(QDate(2023, 6, 1), QTime(9, 0)));
        abreLista();
        w_->dfDtNConfIni->setText(QStringLiteral("01/01/2023"));
        w_->dfDtNConfFim->setText(QStringLiteral("31/12/2023"));
        w_->pbPesquisar->click();
        QCOMPARE(listadas(), (QList<int>{602, 605, 601}));
        QVERIFY(w_->lbl30Dias->isHidden());
        for (const auto& [ini, fim] :
             {std::pair{"31/12/2023", "01/01/2023"}, std::pair{"31/02/2023", "31/12/2023"}}) {
            w_->dfDtNConfIni->setText(QStringLiteral("01/06/2023"));
            w_->dfDtNConfFim->setText(QStringLiteral("01/06/2023"));
            w_->pbPesquisar->click();
            QCOMPARE(listadas(), QList<int>{605});
            w_->dfDtNConfIni->setText(QLatin1String(ini));
            w_->dfDtNConfFim->setText(QLatin1String(fim));
            w_->pbPesquisar->click();
            QCOMPARE(listadas(), QList<int>{605});
        }
        confereCaixas();
    }
};

QTEST_MAIN(TestNConfViagRespostas)
#include "tst_nconfviag_respostas.moc"
