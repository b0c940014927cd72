#pragma once
// Scripted boxes that hold every box they show to a list of the boxes the operators know: a box
// whose text (or the fixed start of a composed text) is in the list must have the listed kind,
// caption, buttons and default button, whether or not the test scripted an answer for it. A box
// not in the list is only checked where its test states it.

#include <QList>
#include <QTest>

#include <optional>

#include "tests/support/ScriptedDialogs.h"

namespace kdv::test {

struct CaixaConhecida {
    QString texto;
    bool inicio = false;  // the text is the fixed start of a composed message
    ExpectedBox caixa;
};

namespace caixas {

// The service's message kinds: 0 information, 1 warning, 2 error, each with an OK button.
inline ExpectedBox tipo(int t) {
    static const char* const kLegendas[] = {"Informação!", "Atenção!", "Erro!"};
    static const ui::MsgIcon kIcones[] = {ui::MsgIcon::Information, ui::MsgIcon::Warning,
                                          ui::MsgIcon::Error};
    return {.icon = kIcones[t],
            .caption = QString::fromUtf8(kLegendas[t]),
            .buttons = ui::MsgButton::Ok};
}
// A warning with an OK button under the caller's caption.
inline ExpectedBox aviso(const char* legenda) {
    return {.icon = ui::MsgIcon::Warning,
            .caption = QString::fromUtf8(legenda),
            .buttons = ui::MsgButton::Ok};
}
inline ExpectedBox legenda(const char* l) {
    return {.caption = QString::fromUtf8(l)};
}
inline ExpectedBox icone(ui::MsgIcon i, const char* l = nullptr) {
    ExpectedBox e{.icon = i};
    if (l)
        e.caption = QString::fromUtf8(l);
    return e;
}
// A Yes/No question; the default only where it is known.
inline ExpectedBox simNao(const char* l, std::optional<ui::MsgButton> padrao = {}) {
    ExpectedBox e{.caption = QString::fromUtf8(l),
                  .buttons = ui::MsgButton::Yes | ui::MsgButton::No};
    e.defaultButton = padrao;
    return e;
}
inline ExpectedBox simNaoCancela(const char* l) {
    return {.icon = ui::MsgIcon::Question,
            .caption = QString::fromUtf8(l),
            .buttons = ui::MsgButton::Yes | ui::MsgButton::No | ui::MsgButton::Cancel,
            .defaultButton = ui::MsgButton::Cancel};
}

}  // namespace caixas

class CaixasConhecidas : public ScriptedMessages {
public:
    explicit CaixasConhecidas(const QList<CaixaConhecida>& conhecidas) : conhecidas_(conhecidas) {}

    ui::MsgButton show(const ui::MessageRequest& r) override {
        for (const CaixaConhecida& c : conhecidas_) {
            if (c.inicio ? !r.text.startsWith(c.texto) : r.text != c.texto)
                continue;
            const ExpectedBox& e = c.caixa;
            const ui::MsgButton padrao = effectiveDefault(r.buttons, r.defaultButton);
            if ((e.icon && *e.icon != r.icon) || (e.caption && *e.caption != r.caption) ||
                (e.buttons && *e.buttons != r.buttons) ||
                (e.defaultButton && *e.defaultButton != padrao))
                QTest::qFail(qPrintable(QStringLiteral("box \"%1\" (caption \"%2\", kind %3, "
                                                       "buttons %4, default %5) is not the "
                                                       "known box")
                                            .arg(r.text, r.caption)
                                            .arg(int(r.icon))
                                            .arg(int(r.buttons.toInt()))
                                            .arg(int(padrao))),
                             __FILE__, __LINE__);
            break;
        }
        return ScriptedMessages::show(r);
    }

private:
    const QList<CaixaConhecida>& conhecidas_;
};

}  // namespace kdv::test
