// Tab "Mensagens Parametrizadas" of the customer window, offscreen on the embedded engine: the
// field tokens, their insertion into the trip e-mails at the remembered place with the text's
// look kept, right 041, and the formatted AE text saved as stored when nobody edited it.

#include <QFile>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "core/lib/UDireitosAcesso.h"
#include "customers/MensagensCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRichEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/text/RtfCodec.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::controls::DBRichEdit;
using kdv::ui::MsgButton;

namespace {

// Called between a simulated click, key or focus change and the checks that depend on it, so those
// checks read the state after the step.
void settle() {
    kdv::test::assenta();
}

// The question a save must raise. salvar() hands this text to the scripted boxes, so a change of
// wording in the window has to be made here too.
const QString kAltera = QStringLiteral("Confirma ALTERAÇÃO?");

// Start e-mail of BOA MESA: "Viagem iniciada" with the second word bold.
const QString kInicia = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 Viagem \\b iniciada\\b0\\par\r\n}\r\n");

// KDV_RTF_DIR is a string literal from the build and joins the file name at compile time. A
// missing file aborts the run, since the tests that compare with this text would prove nothing.
QString textoAE() {
    QFile f(QStringLiteral(KDV_RTF_DIR "/ae_padrao.rtf"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("ae_padrao.rtf missing");
    // Latin-1 turns each byte into the character of the same number, and the file is opened
    // without text mode, so line ends and bytes above 127 survive. textoAEComoGuardado can then
    // compare the column with it character by character.
    return QString::fromLatin1(f.readAll());
}

// The plain text of a stored rich text, and its bold words.
QString plano(const QVariant& rtf) {
    // Parsing into a document drops the markup, so two texts with different RTF but the same words
    // compare equal. A closing \par leaves an empty last paragraph: kInicia reads as "Viagem
    // iniciada" plus a newline.
    QTextDocument d;
    kdv::text::readRtf(rtf.toString(), d);
    return d.toPlainText();
}

// Gives one entry for each run of equal character format, not for each word: a bold phrase in one
// look is a single entry, and a bold phrase partly in italics would give several.
QStringList negritos(const QVariant& rtf) {
    QTextDocument d;
    kdv::text::readRtf(rtf.toString(), d);
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                out << it.fragment().text();
    return out;
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so a test
// starts with its own database, boxes and window and can change them freely.
class TestMensagens : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // This and caixas_ are borrowed from amb_, set in init() and valid only until cleanup() resets
    // it.
    kdv::test::FreshDatabase* db_ = nullptr;
    kdv::test::ScriptedMessages* caixas_ = nullptr;

    // The column name goes into the SQL text because a bound parameter can stand only for a value.
    // It reads the table itself, so it shows what was written and not what the window holds.
    QVariant valor(const QString& coluna, int cdCli = 101) const {
        return db_->value(
            QStringLiteral("SELECT %1 FROM CLIENTE WHERE cdcli = %2").arg(coluna).arg(cdCli));
    }

    // The tab is found by its caption, so its position may change freely. The data must be in the
    // database before this call, because the window loads the customer as it opens.
    TfrmCadCliente* abre(int cdCli) {
        auto* w = amb_->abre(cdCli);
        for (int i = 0; i < w->PCCliente->count(); ++i)
            if (w->PCCliente->tabText(i) == QStringLiteral("Mensagens Parametrizadas"))
                w->PCCliente->setCurrentIndex(i);
        settle();
        return w;
    }

    // Looks up by object name, which is case-sensitive. A wrong name aborts the run, so callers
    // can use the result without a null test.
    static DBRichEdit* editor(TfrmCadCliente* w, const char* nome) {
        auto* e = w->findChild<DBRichEdit*>(QLatin1String(nome));
        if (!e)
            qFatal("no editor %s", nome);
        return e;
    }

    // The operator leaves the editor with the caret after so many characters.
    static void deixaEm(DBRichEdit* e, int posicao) {
        // The position counts characters of the plain text, not of the RTF: 7 in "Viagem iniciada"
        // lies just after the space.
        e->setFocus();
        QTextCursor c = e->textCursor();
        c.setPosition(posicao);
        e->setTextCursor(c);
        settle();
        // Moving the focus to the field list is what makes the editor lose it. The insertion that
        // follows must then work from the place left behind, not from a focused caret.
        e->window()->findChild<QListWidget*>(QStringLiteral("lstCampos"))->setFocus();
        settle();
    }

    // The button picks the target: btAddCampo writes into the start e-mail and btAddCampoCancela
    // into the cancel e-mail. The list of fields is shared by both.
    static void insere(TfrmCadCliente* w, const QString& item, const char* botao) {
        auto* lista = w->findChild<QListWidget*>(QStringLiteral("lstCampos"));
        const QList<QListWidgetItem*> achados = lista->findItems(item, Qt::MatchExactly);
        // Must hold before first() is used, which needs a list that isn't empty. It also shows
        // that no caption is repeated.
        QCOMPARE(achados.size(), 1);
        lista->setCurrentItem(achados.first());
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
        settle();
    }

    // Needs a change already made, as the button is enabled only then in these tests.
    void salvar(TfrmCadCliente* w) {
        QVERIFY(w->pbSalva->isEnabled());
        // The answer is queued before the click because the box opens while the click is being
        // handled.
        caixas_->answer(MsgButton::Yes, kAltera);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        settle();
        // The two checks complete each other: no unexpected box means nothing else was asked, and
        // nothing pending means the confirmation really appeared.
        QCOMPARE(caixas_->unexpected(), QStringList());
        QCOMPARE(caixas_->pending(), 0);
    }

private slots:
    // The e-mail is written before any test opens the window. Binding it as a parameter keeps its
    // backslashes and braces out of the SQL text.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        db_ = amb_->db.get();
        caixas_ = amb_->caixas.get();
        db_->exec(
            QStringLiteral("UPDATE CLIENTE SET dsMsgEmailViagemInicia = :T WHERE cdcli = 101"),
            kdv::db::Params{{QStringLiteral("T"), kInicia}});
    }

    // Destroys the environment at once, so nothing of it lives on into the next test. db_ and
    // caixas_ must not be used from here until init() sets them again.
    void cleanup() { amb_.reset(); }

    // Every field of the list with its token, in list order.
    void tokens_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("token");
        const char* const campos[][2] = {
            {"Quebra de Linha", "QL"},
            {"Nome do Cliente", "NOMECLIENTE"},
            {"Número da A.E.", "CDVIAG"},
            {"Controle de Carga", "NRCONTROLECARGA"},
            {"Data Prevista Início A.E.", "DTPREVINI"},
            {"Data Prevista Fim A.E.", "DTPREVFIM"},
            {"Data Real Início A.E.", "DTINI"},
            {"Data Real Fim A.E.", "DTFIM"},
            {"Placa do Cavalo", "NRPLACACAVALO"},
            {"Placa da Carreta", "NRPLACACARRETA"},
            {"CPF e Nome do Motorista", "DESCMOTORISTA"},
            {"Telefone Motorista", "NRFONECEL"},
            {"Nome da Transportadora", "NOMETRANSPORTADORA"},
            {"Nome do Embarcador", "NOMEEMBARCADOR"},
            {"Cidade de Início da A.E.", "CIDADEORIGEM"},
            {"Cidade de Fim da A.E.", "CIDADEDESTINO"},
            {"Identificação da Rota", "DESCROTA"},
            {"Número do Documento", "NUMERODOC"},
            {"Valor do Documento", "VALORDOC"},
            {"Data Prevista de Entrega", "PREVENTREGA"},
            {"Cidade da Entrega", "CIDADEENTREGA"},
            {"CNPJ do Destinatário", "CNPJDESTINATARIO"},
            {"Identificação do Destinatário", "NOMEDESTINATARIO"},
            {"Quantidade de Peças", "NUMPECAS"},
            {"Quantidade de Volumes", "NUMVOLUMES"},
            {"Motivo Cancelamento da Viagem", "MOTIVOCANCELAMENTO"},
            {"Data de Cancelamento", "DATACANCELAMENTO"},
            {"Tipo de Agendamento", "TIPOAGENDA"},
            {"Tipo de Entrega", "TIPOENTREGA"},
        };
        // The token doubles as the row's name, so a failure points to its field. The captions have
        // accents and need UTF-8, while the tokens are plain ASCII.
        for (const auto& [item, token] : campos)
            QTest::newRow(token) << QString::fromUtf8(item) << QString::fromLatin1(token);
        // The lookup is case-sensitive, and a caption it doesn't know gives an empty token, not an
        // error. This row and the next fix both rules.
        QTest::newRow("name in another case") << "nome do cliente"
                                              << "";
        QTest::newRow("no item") << "Placa do Reboque"
                                 << "";
    }
    void tokens() {
        QFETCH(QString, item);
        QFETCH(QString, token);
        QCOMPARE(kdv::customers::RelacionaCampoBD(item), token);
    }

    // The list offers the 29 fields in order; "Quebra de Linha" at the start of a text goes before
    // it, the text keeping its bold word; the row goes into edit and the save writes it.
    void quebraNoInicio() {
        auto* w = abre(101);
        auto* lista = w->findChild<QListWidget*>(QStringLiteral("lstCampos"));
        QCOMPARE(lista->count(), 29);
        QCOMPARE(lista->item(0)->text(), QStringLiteral("Quebra de Linha"));
        QCOMPARE(lista->item(28)->text(), QStringLiteral("Tipo de Entrega"));
        auto* inicia = editor(w, "reMsgEmailViagemInicia");
        QCOMPARE(inicia->toPlainText(), QStringLiteral("Viagem iniciada\n"));
        deixaEm(inicia, 0);
        insere(w, QStringLiteral("Quebra de Linha"), "btAddCampo");
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);
        // The field enters as its literal token "QL". No line break appears in the editor.
        QCOMPARE(inicia->toPlainText(), QStringLiteral("QLViagem iniciada\n"));
        kdv::test::foto(*w, QStringLiteral("mensagens"));
        salvar(w);
        const QVariant gravado = valor(QStringLiteral("dsMsgEmailViagemInicia"));
        QCOMPARE(plano(gravado), QStringLiteral("QLViagem iniciada\n"));
        // A single bold run with just the old word shows that the token neither took on the bold
        // look nor split it.
        QCOMPARE(negritos(gravado), QStringList{QStringLiteral("iniciada")});
        // Nothing selected: nothing happens.
        lista->clearSelection();
        // clearSelection() leaves the list's current item set, so this also shows that the button
        // goes by the selection and not by the current item.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAddCampo")), Qt::LeftButton);
        settle();
        QCOMPARE(inicia->toPlainText(), QStringLiteral("QLViagem iniciada\n"));
    }

    // Into an empty cancel e-mail a field gives exactly its token.
    void campoEmEmailVazio() {
        auto* w = abre(101);
        auto* cancela = editor(w, "reMsgEmailViagemCancela");
        QCOMPARE(cancela->toPlainText(), QString());
        // The caret was never placed in this editor. The insertion has to work without a
        // remembered place, and must add no newline of its own.
        insere(w, QStringLiteral("Nome do Cliente"), "btAddCampoCancela");
        QCOMPARE(cancela->toPlainText(), QStringLiteral("NOMECLIENTE"));
        salvar(w);
        QCOMPARE(plano(valor(QStringLiteral("dsMsgEmailViagemCancela"))),
                 QStringLiteral("NOMECLIENTE"));
    }

    // Two insertions in a row without going back to the editor: the second after the first.
    void duasInsercoes() {
        auto* w = abre(101);
        auto* inicia = editor(w, "reMsgEmailViagemInicia");
        // Position 7 is the border between the plain "Viagem " and the bold word. NOMECLIENTE has
        // 11 characters, so the second token has to enter at 18.
        deixaEm(inicia, 7);
        insere(w, QStringLiteral("Nome do Cliente"), "btAddCampo");
        insere(w, QStringLiteral("Número da A.E."), "btAddCampo");
        QCOMPARE(inicia->toPlainText(), QStringLiteral("Viagem NOMECLIENTECDVIAGiniciada\n"));
        // The other e-mail keeps its own place.
        insere(w, QStringLiteral("Data de Cancelamento"), "btAddCampoCancela");
        QCOMPARE(editor(w, "reMsgEmailViagemCancela")->toPlainText(),
                 QStringLiteral("DATACANCELAMENTO"));
    }

    // Without right 041 nothing of the tab can be changed.
    void semDireito() {
        // The right is removed before the window opens, so the window is built without it.
        kdv::ListaDireitosAcesso().removeAll(QStringLiteral("200001041"));
        auto* w = abre(101);
        for (const char* b : {"btAddCampo", "btAddCampoCancela"})
            QVERIFY(!w->findChild<QPushButton*>(QLatin1String(b))->isEnabled());
        auto* memo = w->findChild<kdv::controls::DBMemo*>(QStringLiteral("mmMsgAE"));
        QVERIFY(memo->isReadOnly());
        for (const char* n :
             {"reMsgAETexto", "reMsgEmailViagemInicia", "reMsgEmailViagemCancela"}) {
            DBRichEdit* e = editor(w, n);
            QVERIFY(e->isReadOnly());
            e->setFocus();
            // Read-only must hold against real keystrokes too, not just be reported by the
            // property.
            QTest::keyClicks(e, QStringLiteral("abc"));
            settle();
        }
        QCOMPARE(editor(w, "reMsgEmailViagemInicia")->toPlainText(),
                 QStringLiteral("Viagem iniciada\n"));
        // Browse shows that the typing attempts didn't even put the row into edit, so there is
        // nothing to save.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Browse);
    }

    // The formatted AE text goes back to the database as it was stored when only something else
    // changed; the plain AE memo takes at most 255 characters.
    void textoAEComoGuardado() {
        db_->exec(QStringLiteral("UPDATE CLIENTE SET dsMsgAETexto = :T WHERE cdcli = 101"),
                  kdv::db::Params{{QStringLiteral("T"), textoAE()}});
        auto* w = abre(101);
        QVERIFY(editor(w, "reMsgAETexto")
                    ->toPlainText()
                    .startsWith(QStringLiteral("Recomendações durante o transporte\n")));
        auto* memo = w->findChild<kdv::controls::DBMemo*>(QStringLiteral("mmMsgAE"));
        memo->setFocus();
        // Of the 300 keys the last 45 are refused. The typing is also the change that enables the
        // save, while the formatted text stays untouched.
        QTest::keyClicks(memo, QString(300, 'a'));
        settle();
        QCOMPARE(memo->toPlainText().size(), 255);
        salvar(w);
        // Compares the raw RTF, not its plain text: a text that had been parsed and written again
        // could look the same and still fail here.
        QCOMPARE(valor(QStringLiteral("dsMsgAETexto")).toString(), textoAE());
        QCOMPARE(valor(QStringLiteral("dsMsgAE")).toString().size(), 255);
    }

    // The formatted AE text's own dialog formats the word at the caret; the edited text is
    // written again and reads back with the new look and the old one elsewhere.
    void formataTextoAE() {
        db_->exec(QStringLiteral("UPDATE CLIENTE SET dsMsgAETexto = :T WHERE cdcli = 101"),
                  kdv::db::Params{{QStringLiteral("T"), textoAE()}});
        // Has to exist before Formata() opens the dialog, since the dialog is answered from the
        // function registered below while it is open.
        kdv::test::ScriptedModalRunner modais;
        auto* w = abre(101);
        DBRichEdit* ae = editor(w, "reMsgAETexto");
        QTextCursor c = ae->textCursor();
        // Two characters into the word and with no selection, so the format has to find the word's
        // limits by itself.
        c.setPosition(ae->toPlainText().indexOf(QStringLiteral("Objetivando")) + 2);
        ae->setTextCursor(c);
        modais.expect([](QDialog& d) {
            // Casting to a reference throws if another kind of dialog opens, so a wrong dialog
            // can't pass unnoticed.
            auto& fonte = dynamic_cast<QFontDialog&>(d);
            QFont f = fonte.currentFont();
            f.setItalic(true);
            fonte.setCurrentFont(f);
            return int(QDialog::Accepted);
        });
        QVERIFY(ae->Formata());
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Edit);
        salvar(w);
        const QVariant gravado = valor(QStringLiteral("dsMsgAETexto"));
        // The counterpart of textoAEComoGuardado: once edited, the text is no longer the stored
        // one but a newly written RTF.
        QVERIFY(gravado.toString() != textoAE());
        QTextDocument d;
        kdv::text::readRtf(gravado.toString(), d);
        QStringList italicos;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().fontItalic())
                    italicos << it.fragment().text();
        // One italic run holding exactly this word shows that the format spread neither to its
        // neighbours nor to the whole paragraph.
        QCOMPARE(italicos, QStringList{QStringLiteral("Objetivando")});
        QCOMPARE(negritos(gravado).mid(0, 2),
                 (QStringList{QStringLiteral("Recomendações durante o transporte"),
                              QStringLiteral("TarVello")}));
        // Formatting may change the look only, so the words and paragraph breaks must match those
        // of the original text.
        QCOMPARE(plano(gravado), plano(textoAE()));
    }
};

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is declared in this .cpp and not in a header.
QTEST_MAIN(TestMensagens)
#include "tst_mensagens.moc"
