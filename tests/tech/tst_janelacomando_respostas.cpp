// Every answer of every question a command window asks on a send of the blocking command, each
// on a fresh bench where every question of the window is asked: Yes goes on to the queue row and
// the question's note; No writes nothing and leaves the window as its family ends a stopped send.

#include <QPushButton>
#include <QtTest>

#include "core/lib/UDireitosAcesso.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::test::Pergunta;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using Janela = TfrmMonitEnviaCmdPadrao;

namespace {

// The windows, the questions each asks in its order, and how a stopped send ends.
struct Familia {
    const char* classe;
    int empresa;
    const char* nivelOferta;
    const char* nivelContexto;
    bool repete;       // the command was queued 3 minutes ago (a guard that asks)
    const char* tags;  // the questions in the order they are asked
    const char* notaForaHorario;
    bool todoFimFecha;       // every ending of a send closes the window
    bool horarioDesabilita;  // No to the permitted-time question leaves "Envia &Cmd" disabled
};

const Familia kFamilias[] = {
    {"TfrmMonitEnviaCmdPadrao", 75657, "X", "", true, "RCMIPH", "1L", false, false},
    {"TfrmMonitEnviaCmdHps", 669018, "X", "", true, "RCMIPH", "1L", false, true},
    {"TfrmMonitEnviaCmdRodoSis", 54637, "R1", "R1", true, "RCMIPH", "1L", false, true},
    {"TfrmMonitEnviaCmdAutotrac", 211, "2", "", true, "CRMIPH", "1C", false, true},
    {"TfrmMonitEnviaCmdSighra", 580314, "X", "", true, "CMIPH", "1C", false, true},
    {"TfrmMonitEnviaCmdPositron", 701811, "X", "", true, "CMIPH", "1C", false, true},
    {"TfrmMonitEnviaCmdLinker", 1515658, "X", "", true, "CMIPH", "1C", false, true},
    {"TfrmMonitEnviaCmdOmnilink", 37206, "", "", true, "RCMIQH", "1L", true, false},
    {"TfrmMonitEnviaCmdJabur", 17803, "L;F", "L", false, "RCMIH", "1L", true, false},
    {"TfrmMonitEnviaCmdJaburSpy", 1412101, "L", "L", false, "CRMH", "1c", false, true},
    {"TfrmMonitEnviaCmdSascar", 164048, "N1", "N1", true, "RMI", "", true, false},
    {"TfrmMonitEnviaCmdVeltec", 684461, "N1", "N1", true, "RCMIH", "1L", false, true},
    {"TfrmMonitEnviaCmdRavex", 1093381, "N1", "N1", true, "RCMIH", "1L", false, true},
    {"TfrmMonitEnviaCmdCarrierWeb", 847325, "N1", "N1", true, "CMIH", "1C", false, true},
    {"TfrmMonitEnviaCmdChipSat", 929720, "N1", "N1", true, "CMIH", "1C", false, true},
};

// The box of each question: caption "Confirmação", Yes and No, the question icon (none in
// Omnilink's repetition box); the window's own questions default to No.
test::ExpectedBox caixa(QChar tag) {
    test::ExpectedBox e{.text = test::perguntaEnvio(tag),
                        .icon = tag == u'Q' ? MsgIcon::None : MsgIcon::Question,
                        .caption = QStringLiteral("Confirmação"),
                        .buttons = MsgButton::Yes | MsgButton::No};
    if (tag != u'R' && tag != u'C')
        e.defaultButton = MsgButton::No;
    return e;
}

// The note a confirmed question leaves (none for the driving-hours release).
QString notaDe(QChar tag, const Familia& f) {
    switch (tag.unicode()) {
        case 'R':
            return test::notaEnvio(QStringLiteral("2"));
        case 'C':
            return test::notaEnvio(QStringLiteral("5"));
        case 'M':
            return test::notaEnvio(QStringLiteral("6"));
        case 'P':
        case 'Q':
            return test::notaEnvio(QStringLiteral("4"));
        case 'H':
            return test::notaEnvio(QString::fromLatin1(f.notaForaHorario));
        default:
            return {};
    }
}

}  // namespace

class TestJanelaComandoRespostas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registraJanelas(); }

    void cadaPergunta_data() {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("posicao");
        for (int i = 0; i < int(std::size(kFamilias)); ++i) {
            const QString tags = QString::fromLatin1(kFamilias[i].tags);
            for (int k = 0; k < tags.size(); ++k)
                QTest::addRow("%s, %s", kFamilias[i].classe,
                              qPrintable(test::perguntaEnvio(tags[k]).left(40)))
                    << i << k;
        }
    }
    void cadaPergunta() {
        QFETCH(int, familia);
        QFETCH(int, posicao);
        const Familia& f = kFamilias[familia];
        const QString tags = QString::fromLatin1(f.tags);
        const QChar tag = tags[posicao];

        std::optional<BancadaComando> b;
        bool fechou = false;
        bool habilitado = false;
        std::optional<int> retorno;
        const auto respondeSim = [&](const QString& perguntas) {
            for (const QChar t : perguntas)
                b->caixas.answer(MsgButton::Yes, caixa(t));
        };
        Pergunta p{.caixa = caixa(tag),
                   .prepara =
                       [&] {
                           b.reset();
                           b.emplace(f.empresa, QString::fromLatin1(f.nivelOferta));
                           ListaDireitosAcesso() = {"300001082", "300006002", "300001029"};
                           if (f.repete)
                               b->enviadoHa(test::kBloqueio, 3);
                           respondeSim(tags.left(posicao));
                       },
                   .passo =
                       [&] {
                           fechou = habilitado = false;
                           retorno = b->abre(
                               QString::fromLatin1(f.classe),
                               [&](Janela& j) {
                                   BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                                   BancadaComando::envia(j);
                                   fechou = j.isClosed();
                                   habilitado = j.pbEnviaCmd->isEnabled();
                               },
                               [&](TechnologyWindow& w) {
                                   w.NivelOBC = QString::fromLatin1(f.nivelContexto);
                               });
                       },
                   .encerra = [&] { b.reset(); }};

        const auto semSobras = [&] {
            QCOMPARE(b->caixas.unexpected(), QStringList());
            QCOMPARE(b->caixas.pending(), 0);
        };
        const QString nota = notaDe(tag, f);
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     semSobras();
                     QVERIFY(fechou);
                     QCOMPARE(retorno, std::optional<int>(1));
                     QCOMPARE(b->filaNova().size(), 1);
                     if (!nota.isEmpty())
                         QVERIFY2(b->notas().contains(nota), qPrintable(b->notas().join('\n')));
                 },
                 [&] { respondeSim(tags.mid(posicao + 1)); }},
                {MsgButton::No, [&] {
                     semSobras();
                     QCOMPARE(b->filaNova(), QStringList());
                     QCOMPARE(b->notas(), QStringList());
                     QVERIFY(b->base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO"))
                                 .isNull());
                     // The repetition declined closes the window; the others stop the send
                     // where the family's endings leave it.
                     const bool reenvio = tag == u'P' || tag == u'Q';
                     QCOMPARE(fechou, f.todoFimFecha || reenvio);
                     QCOMPARE(habilitado, !(tag == u'H' && f.horarioDesabilita));
                     if (!f.todoFimFecha)
                         QCOMPARE(retorno, std::optional<int>(0));
                 }}});
    }
};

QTEST_MAIN(TestJanelaComandoRespostas)
#include "tst_janelacomando_respostas.moc"
