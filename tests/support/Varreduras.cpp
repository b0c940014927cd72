/*
 * Runs a step of a window repeatedly, each time with a temporary message service on top that
 * records and answers the boxes under test. Both sweeps follow the same round: prepare, run the
 * step while Interposto is installed, compare what it recorded, check the effects, tear down. A
 * failed check inside a callback returns from that callback alone, so the sweeps ask Qt Test's
 * failure flag between the stages and end at the first failure.
 */
#include "tests/support/Varreduras.h"

#include <QSet>
#include <QTest>

namespace kdv::test {

namespace {

QString nomeBotao(ui::MsgButton b) {
    switch (b) {
        case ui::MsgButton::Ok:
            return QStringLiteral("OK");
        case ui::MsgButton::Cancel:
            return QStringLiteral("Cancelar");
        case ui::MsgButton::Yes:
            return QStringLiteral("Sim");
        case ui::MsgButton::No:
            return QStringLiteral("Não");
        case ui::MsgButton::Abort:
            return QStringLiteral("Abortar");
        case ui::MsgButton::Retry:
            return QStringLiteral("Repetir");
        case ui::MsgButton::Ignore:
            return QStringLiteral("Ignorar");
        case ui::MsgButton::None:
            break;
    }
    return QStringLiteral("nenhum");
}

constexpr ui::MsgButton kBotoes[] = {
    ui::MsgButton::Ok,    ui::MsgButton::Cancel, ui::MsgButton::Yes,   ui::MsgButton::No,
    ui::MsgButton::Abort, ui::MsgButton::Retry,  ui::MsgButton::Ignore};

// Stands in front of the service in force while one step runs: the boxes it is told to take are
// recorded and answered here, the others pass on.
class Interposto : public ui::MessageService {
public:
    using Toma = std::function<bool(const ui::MessageRequest&)>;
    // The service in force must be captured before install() replaces it: show() forwards the
    // other boxes to it, and the destructor puts it back.
    Interposto(Toma toma, std::function<ui::MsgButton(const ui::MessageRequest&)> responde)
        : anterior_(ui::MessageService::current()),
          toma_(std::move(toma)),
          responde_(std::move(responde)) {
        ui::MessageService::install(this);
    }
    ~Interposto() override { ui::MessageService::install(&anterior_); }

    ui::MsgButton show(const ui::MessageRequest& r) override {
        if (!toma_(r))
            return anterior_.show(r);
        tomadas << r;
        return responde_(r);
    }
    QList<ui::MessageRequest> tomadas;

private:
    ui::MessageService& anterior_;
    Toma toma_;
    std::function<ui::MsgButton(const ui::MessageRequest&)> responde_;
};

// Names the round in the log, because a failure raised inside a callback does not say which round
// it belongs to.
bool falhou(const QString& onde) {
    if (!QTest::currentTestFailed())
        return false;
    qWarning("%s", qPrintable(onde));
    return true;
}

}  // namespace

void cadaResposta(const Pergunta& p, const QList<Resposta>& respostas) {
    ui::MsgButtons cobertas;
    for (const Resposta& r : respostas) {
        if (cobertas.testFlag(r.botao))
            QFAIL(qPrintable(
                QStringLiteral("the answer %1 is listed twice").arg(nomeBotao(r.botao))));
        cobertas |= r.botao;
    }
    for (const Resposta& r : respostas) {
        const QString onde =
            QStringLiteral("answering \"%1\" with %2").arg(p.caixa.text, nomeBotao(r.botao));
        p.prepara();
        if (falhou(onde))
            return;
        // Scripted before the step, since the boxes that follow the answer open while passo() is
        // still running.
        if (r.roteiro)
            r.roteiro();
        // Declared outside the block because it is read after the interposer is gone.
        ui::MsgButtons oferecidos;
        {
            Interposto interposto(
                [&](const ui::MessageRequest& m) { return m.text == p.caixa.text; },
                [&](const ui::MessageRequest& m) {
                    oferecidos = m.buttons;
                    // A button the box lacks is not returned to the program; the default stands
                    // in, and the table comparison below reports the mismatch.
                    return m.buttons.testFlag(r.botao)
                               ? r.botao
                               : effectiveDefault(m.buttons, m.defaultButton);
                });
            p.passo();
            if (falhou(onde))
                return;
            // Zero means the step never asked, two or more that it asked again.
            if (interposto.tomadas.size() != 1)
                QFAIL(qPrintable(QStringLiteral("%1: the question was shown %2 times")
                                     .arg(onde)
                                     .arg(interposto.tomadas.size())));
            const ui::MessageRequest& m = interposto.tomadas.first();
            const ExpectedBox& e = p.caixa;
            const ui::MsgButton padrao = effectiveDefault(m.buttons, m.defaultButton);
            // Only the properties the test filled in are compared, the default button as
            // effectiveDefault() resolves it.
            if ((e.icon && *e.icon != m.icon) || (e.caption && *e.caption != m.caption) ||
                (e.buttons && *e.buttons != m.buttons) ||
                (e.defaultButton && *e.defaultButton != padrao))
                QFAIL(qPrintable(QStringLiteral("%1: the box (caption \"%2\", kind %3, buttons "
                                                "%4, default %5) is not the one expected")
                                     .arg(onde, m.caption)
                                     .arg(int(m.icon))
                                     .arg(m.buttons.toInt())
                                     .arg(nomeBotao(padrao))));
        }
        QStringList fora;
        QStringList faltam;
        // Compares the whole table with the buttons offered: a table of Yes and No against a box
        // with Yes, No and Cancel puts "Cancelar" in faltam.
        for (ui::MsgButton b : kBotoes) {
            if (cobertas.testFlag(b) && !oferecidos.testFlag(b))
                fora << nomeBotao(b);
            if (!cobertas.testFlag(b) && oferecidos.testFlag(b))
                faltam << nomeBotao(b);
        }
        if (!fora.isEmpty() || !faltam.isEmpty())
            QFAIL(qPrintable(QStringLiteral("\"%1\": the table lists %2 that the box does not "
                                            "offer and leaves out %3")
                                 .arg(p.caixa.text, fora.join(QLatin1Char(',')),
                                      faltam.join(QLatin1Char(',')))));
        // The former service is back by now, so a box shown during this check goes to the fixture.
        r.confere();
        if (falhou(onde))
            return;
        if (p.encerra)
            p.encerra();
    }
}

namespace {

// One round: checks i and j are broken, or i alone when j equals i. Only the message of i may
// appear, since the save must stop at its first failing check.
void rodaQuebradas(const Cadeia& c, const QList<Checagem>& checagens, qsizetype i, qsizetype j) {
    const Checagem& primeira = checagens.at(i);
    const QString onde = j > i ? QStringLiteral("checks \"%1\" and \"%2\" broken together")
                                     .arg(primeira.mensagem, checagens.at(j).mensagem)
                               : QStringLiteral("check \"%1\" broken alone").arg(primeira.mensagem);
    c.prepara();
    if (falhou(onde))
        return;
    primeira.quebra();
    if (j > i)
        checagens.at(j).quebra();
    if (falhou(onde))
        return;
    // The messages of the whole chain are intercepted, including those of unbroken checks, so one
    // that speaks out of turn is recorded too.
    QSet<QString> mensagens;
    for (const Checagem& ch : checagens)
        mensagens.insert(ch.mensagem);
    QStringList vistas;
    {
        Interposto interposto(
            [&](const ui::MessageRequest& m) { return mensagens.contains(m.text); },
            [](const ui::MessageRequest& m) {
                return effectiveDefault(m.buttons, m.defaultButton);
            });
        c.salva();
        if (falhou(onde))
            return;
        for (const ui::MessageRequest& m : interposto.tomadas)
            vistas << m.text;
    }
    // The list must match exactly: nothing shown, the second message, or the first shown twice all
    // fail.
    if (vistas != QStringList{primeira.mensagem})
        QFAIL(qPrintable(QStringLiteral("%1: shown [%2], expected only the first's")
                             .arg(onde, vistas.join(QStringLiteral("] [")))));
    // A missing foco, or one that returns null, skips the focus check.
    QWidget* esperado = primeira.foco ? primeira.foco() : nullptr;
    QWidget* focado = c.focado();
    // Focus on a child counts, as when a compound control hands it to an inner editor; no focus at
    // all fails.
    if (esperado && focado != esperado && !esperado->isAncestorOf(focado))
        QFAIL(qPrintable(QStringLiteral("%1: focus on \"%2\", expected on \"%3\"")
                             .arg(onde, focado ? focado->objectName() : QStringLiteral("nothing"),
                                  esperado->objectName())));
    c.nadaGravado();
    if (falhou(onde))
        return;
    if (c.encerra)
        c.encerra();
}

}  // namespace

// Three checks give the rounds (0,1), (1,2) and (2,2), so each is first once; a single check gives
// just (0,0), and an empty list runs nothing.
void checagensEmPares(const Cadeia& c, const QList<Checagem>& checagens) {
    for (qsizetype i = 0; i + 1 < checagens.size(); ++i) {
        rodaQuebradas(c, checagens, i, i + 1);
        if (QTest::currentTestFailed())
            return;
    }
    if (!checagens.isEmpty())
        rodaQuebradas(c, checagens, checagens.size() - 1, checagens.size() - 1);
}

}  // namespace kdv::test
