#pragma once
// Base of most windows of the program: a status bar that shows the application's hint, page
// controls back on their first page at creation, and the program's standard message boxes.

#include <QString>

#include "platform/base/MessageService.h"
#include "platform/forms/Form.h"

class QLabel;
class QStatusBar;
class QVBoxLayout;

class TfrmBase : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* owner = nullptr);

    // Reminder text of a monitoring: the openers of the technology windows fill it and those
    // windows show it; this window never reads it.
    QString Lembrete;

    // Descendants that handle creation themselves call this step first.
    void FormCreate() override;

    kdv::ui::MsgButton MsgAviso(const QString& mensagem, const QString& titulo);
    // Kind 0 information, 1 warning, 2 error; any other kind an error box without caption.
    kdv::ui::MsgButton Mensagem(const QString& mensagem, int tipo);
    kdv::ui::MsgButton ConfirmaSimNao(const QString& mensagem, const QString& titulo);
    kdv::ui::MsgButton ConfirmaSimNaoCancela(const QString& mensagem, const QString& titulo);
    // No is preselected when naoPadrao is not zero, Yes otherwise.
    kdv::ui::MsgButton Confirma(const QString& mensagem, const QString& titulo, int naoPadrao);
    // The field's message, then the control takes the focus when it can. Always true.
    bool MsgPreenchimentoObrigatorio(const QString& campo, QWidget* controle);

    // The status bar's message panel shows the text.
    void MsgStatus(const QString& texto);
    // Every page control of the window shows its first page.
    void ReiniciaPaginas();

    // The status bar and its seven panels: "Msg:", the message, "Operador:", the operator,
    // "Versão:", the version and an empty one.
    QStatusBar* sbar;
    QLabel* panel(int index) const;
    static constexpr int kPanelCount = 7;

    // The window's client area, above the status bar, where descendants place their controls.
    QWidget* client() const { return client_; }

private:
    void ApplicationEvents1Hint(const QString& hint);

    QWidget* client_;
    QLabel* panels_[kPanelCount];
};
