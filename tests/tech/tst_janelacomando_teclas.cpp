// The command list's keys in each state of the list: the clear key (Delete) on a chosen command,
// on no choice and on an empty list, and the case-sensitive search; whatever is left without a
// choice is refused by the send.

#include <QPushButton>
#include <QtTest>

#include "platform/controls/DBLookupComboBox.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::ui::MsgButton;
using Janela = TfrmMonitEnviaCmdPadrao;

// Types into the command list, presses Delete in some rows, then sends, and compares what the list
// held with what the send did. The expected text steers the whole case: when it is empty, the
// refusal box is scripted beforehand and the case ends with a null key, the focus on the list and
// no new queue row; otherwise the text must match and one row must be queued. Boxes are scripted
// before the window opens because the send runs inside the window's callback.
class TestJanelaComandoTeclas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registraJanelas(); }

    void teclas_data() {
        QTest::addColumn<bool>("listaVazia");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("apaga");         // Delete after typing
        QTest::addColumn<QString>("escolhido");  // the list's text before the send
        QTest::newRow("a command chosen") << false << "Pos" << false << "Posição";
        QTest::newRow("a command chosen, Delete") << false << "Pos" << true << "";
        QTest::newRow("nothing chosen, Delete") << false << "" << true << "";
        QTest::newRow("empty list, typed") << true << "Pos" << false << "";
        QTest::newRow("empty list, Delete") << true << "Pos" << true << "";
        // The list does hold "Posição", as the first row shows, so "pos" leaves nothing chosen
        // because of the small p alone.
        QTest::newRow("the search tells capitals apart") << false << "pos" << false << "";
    }
    void teclas() {
        QFETCH(bool, listaVazia);
        QFETCH(QString, digitado);
        QFETCH(bool, apaga);
        QFETCH(QString, escolhido);
        BancadaComando b(48780, QString());
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        if (listaVazia)
            b.base.exec(QStringLiteral("DELETE FROM CMDEMPRASTR"));
        if (escolhido.isEmpty())
            b.caixas.answer(
                MsgButton::Ok,
                test::ExpectedBox{.text = QStringLiteral("Não foi selecionado nenhum comando"),
                                  .caption = QStringLiteral("Aviso")});
        QString texto;
        QVariant chave;
        bool focoNaLista = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdPadrao"), [&](Janela& j) {
            if (!digitado.isEmpty())
                BancadaComando::escolhe(j, digitado);
            if (apaga) {
                j.cmbCmd->setFocus();
                QTest::keyClick(j.cmbCmd, Qt::Key_Delete);
            }
            // Text and key are read before the send, so they show what the typing and Delete left,
            // not what the send did to the list.
            texto = j.cmbCmd->currentText();
            chave = j.cmbCmd->keyValue();
            BancadaComando::envia(j);
            focoNaLista = j.cmbCmd->hasFocus();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.pending(), 0);
        // The key decides whether there is a choice: after Delete it must be null, which an empty
        // text alone would not prove.
        QCOMPARE(chave.isNull(), escolhido.isEmpty());
        if (escolhido.isEmpty()) {
            QVERIFY(focoNaLista);
            QCOMPARE(b.filaNova(), QStringList());
        } else {
            QCOMPARE(texto, escolhido);
            QCOMPARE(b.filaNova().size(), 1);
        }
    }
};

QTEST_MAIN(TestJanelaComandoTeclas)
#include "tst_janelacomando_teclas.moc"
