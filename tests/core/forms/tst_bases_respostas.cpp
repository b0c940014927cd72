// The save and delete questions of the three register bases, each answered with every button it
// offers on a fresh register: what the answer writes, audits and leaves pending.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MdiHost.h"
#include "tests/core/RegisterFixture.h"
#include "tests/core/bases2/CadTestes.h"
#include "tests/core/forms/CadTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::forms::Forms;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// M1 opens TfrmCadTeste, CDS opens TfrmCadTesteCDS and IP opens TfrmCadTesteIP; the data rows call
// them bde, cds and infopower.
enum class Base { M1, CDS, IP };
enum class Acao { Inclui, Altera, Exclui };

// TESTE as "records|name of record 1|name of record 10".
const QString kIntacta = QStringLiteral("3|ANA|");

}  // namespace

// QTest keeps data columns as variants, so these types must be known to the meta-type system. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Base)
Q_DECLARE_METATYPE(Acao)
Q_DECLARE_METATYPE(MsgIcon)

class TestBasesRespostas : public kdv::test::RegisterFixture {
    Q_OBJECT

    kdv::forms::RegisterControls* w_ = nullptr;
    kdv::controls::DBEdit* dfCodigo_ = nullptr;
    kdv::controls::DBEdit* dfNome_ = nullptr;
    // w_ sees the three registers only as RegisterControls, so Modificado is read through a
    // closure made where the concrete type is known. It holds a plain pointer and may be called
    // only while that register is open.
    std::function<bool()> modificado_;

    // Deletes the forms still open before the fixture is torn down. prepara calls this before its
    // own setUp and cleanup calls it again, so tearDown also runs when no setUp came before it.
    void fecha() {
        w_ = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<kdv::forms::Form*>(w))
                delete w;
        tearDown();
    }
    template <class W>
    void abre() {
        auto* w = Forms::create<W>(nullptr);
        QVERIFY(w);
        w->CodModulo = 20;
        w->Inicializa();
        kdv::forms::MdiHost::current()->bringToFront(w);
        w_ = w;
        dfCodigo_ = w->dfCodigo;
        dfNome_ = w->dfNome;
        modificado_ = [w] { return w->Modificado; };
    }
    void prepara(Base base, Acao acao) {
        fecha();
        // One table serves the three registers, so it has columns that TfrmCadTeste's statements
        // do not name, such as CDOPINC and CDOPALT.
        setUp(
            QStringLiteral("DTINCL DATETIME, DTALTER DATETIME, CDOPINCL INT, CDOPALTER INT, "
                           "CDOP INT, CDOPINC INT, CDOPALT INT"));
        switch (base) {
            case Base::M1:
                abre<TfrmCadTeste>();
                break;
            case Base::CDS:
                abre<TfrmCadTesteCDS>();
                break;
            case Base::IP:
                abre<TfrmCadTesteIP>();
                break;
        }
        // Exclui types nothing: the record shown on opening, number 1, is the one deleted. Altera
        // changes the name of that same record.
        if (acao == Acao::Inclui) {
            w_->pbNovo->click();
            type(dfCodigo_, QStringLiteral("10"));
            type(dfNome_, QStringLiteral("ZULU"));
        } else if (acao == Acao::Altera) {
            type(dfNome_, QStringLiteral("ANITA"));
        }
        // Opening and typing must not have written anything yet, so a later difference can only
        // come from the answer.
        QCOMPARE(tabela(), kIntacta);
    }
    // Sums up the table in one string to compare. A record that is not there reads as an empty
    // name, because value(0) of an empty list gives a default value: inserting 10 gives
    // "4|ANA|ZULU", deleting 1 gives "2||".
    static QString tabela() {
        const auto nome = [](int cd) {
            return rows(QStringLiteral("SELECT NOME FROM TESTE WHERE CDTESTE = %1").arg(cd))
                .value(0)
                .value(0)
                .toString();
        };
        return QStringLiteral("%1|%2|%3")
            .arg(rows(QStringLiteral("SELECT COUNT(*) FROM TESTE")).value(0).value(0).toInt())
            .arg(nome(1), nome(10));
    }
    // Joins the operation letters of the audit rows. The rows come in no stated order, which does
    // not matter here because an expected string repeats a single letter.
    static QString letras() {
        QString s;
        for (const auto& r : rows(QStringLiteral("SELECT FLOPERACAO FROM LOG_TARV")))
            s += r.value(0).toString();
        return s;
    }

private slots:
    void cleanup() { fecha(); }

    void cadaRespostaDaPergunta_data() {
        QTest::addColumn<Base>("base");
        QTest::addColumn<Acao>("acao");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<MsgIcon>("icone");
        QTest::addColumn<MsgButton>("padrao");  // None where the box leaves it to the toolkit
        QTest::addColumn<QString>("gravadaSim");
        QTest::addColumn<QString>("letrasSim");
        const QString inclusao = QStringLiteral("Confirma INCLUSÃO?");
        const QString alteracao = QStringLiteral("Confirma ALTERAÇÃO?");
        const QString exclusao = QStringLiteral("Confirma a exclusão deste registro?");
        const QString incluida = QStringLiteral("4|ANA|ZULU");
        const QString alterada = QStringLiteral("3|ANITA|");
        const QString excluida = QStringLiteral("2||");
        QTest::newRow("bde, new record") << Base::M1 << Acao::Inclui << inclusao
                                         << MsgIcon::Question << MsgButton::Yes << incluida << "I";
        QTest::newRow("bde, edit") << Base::M1 << Acao::Altera << alteracao << MsgIcon::Question
                                   << MsgButton::Yes << alterada << "U";
        // The bde register preselects No for a delete, while the cds register preselects Yes for
        // the same question.
        QTest::newRow("bde, delete") << Base::M1 << Acao::Exclui << exclusao << MsgIcon::Question
                                     << MsgButton::No << excluida << "D";
        // The cds register asks the ALTERAÇÃO question for a new record too, though the audit
        // letter is still "I".
        QTest::newRow("cds, new record") << Base::CDS << Acao::Inclui << alteracao
                                         << MsgIcon::Question << MsgButton::Yes << incluida << "I";
        QTest::newRow("cds, edit") << Base::CDS << Acao::Altera << alteracao << MsgIcon::Question
                                   << MsgButton::Yes << alterada << "U";
        QTest::newRow("cds, delete") << Base::CDS << Acao::Exclui << exclusao << MsgIcon::Question
                                     << MsgButton::Yes << excluida << "D";
        // A save in this register is expected to leave two audit rows, hence "II" and "UU", while
        // its delete leaves one. Its two save questions also have a blank before the question
        // mark.
        QTest::newRow("infopower, new record")
            << Base::IP << Acao::Inclui << QStringLiteral("Confirma INCLUSÃO ?")
            << MsgIcon::Question << MsgButton::None << incluida << "II";
        QTest::newRow("infopower, edit")
            << Base::IP << Acao::Altera << QStringLiteral("Confirma ALTERAÇÃO ?")
            << MsgIcon::Question << MsgButton::None << alterada << "UU";
        QTest::newRow("infopower, delete") << Base::IP << Acao::Exclui << exclusao << MsgIcon::None
                                           << MsgButton::None << excluida << "D";
    }
    void cadaRespostaDaPergunta() {
        QFETCH(Base, base);
        QFETCH(Acao, acao);
        QFETCH(QString, pergunta);
        QFETCH(MsgIcon, icone);
        QFETCH(MsgButton, padrao);
        QFETCH(QString, gravadaSim);
        QFETCH(QString, letrasSim);
        kdv::test::ExpectedBox caixa{.text = pergunta,
                                     .icon = icone,
                                     .caption = QStringLiteral("Confirmação"),
                                     .buttons = MsgButton::Yes | MsgButton::No};
        // With None the expected box says nothing about a default button.
        if (padrao != MsgButton::None)
            caixa.defaultButton = padrao;
        const bool exclui = acao == Acao::Exclui;
        // prepara rebuilds the table and the register, so what a Yes wrote cannot show up in the
        // check of a No.
        kdv::test::cadaResposta({.caixa = caixa,
                                 .prepara = [&] { prepara(base, acao); },
                                 .passo = [&] { (exclui ? w_->pbExclui : w_->pbSalva)->click(); }},
                                {{MsgButton::Yes,
                                  [&] {
                                      QCOMPARE(tabela(), gravadaSim);
                                      QCOMPARE(letras(), letrasSim);
                                      QVERIFY(!modificado_());
                                  }},
                                 {MsgButton::No, [&] {
                                      QCOMPARE(tabela(), kIntacta);
                                      QCOMPARE(letras(), QString());
                                      // What was typed stays, to be saved at a second try.
                                      QCOMPARE(modificado_(), !exclui);
                                      if (!exclui)
                                          QCOMPARE(dfNome_->text(), acao == Acao::Inclui
                                                                        ? QStringLiteral("ZULU")
                                                                        : QStringLiteral("ANITA"));
                                  }}});
        checkBoxes();
    }
};

// QTEST_MAIN supplies a QApplication, which the windows need. The class is declared with Q_OBJECT
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestBasesRespostas)
#include "tst_bases_respostas.moc"
