#pragma once
// A panel of fields below the command list for the commands that take a value from the operator
// (the counter-password). It takes the place of the reminder memo in the window's layout.

#include <QString>
#include <memory>
#include <optional>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace kdv::tech {

class PainelParametros {
public:
    virtual ~PainelParametros() = default;
    // Makes the panel's widgets inside the window's client area; the panel starts hidden.
    virtual QWidget* cria(QWidget* pai) = 0;
    // The chosen command changed (its list text): the panel shows or hides itself.
    virtual void comandoEscolhido(const QString& textoLista) = 0;
    // The text to send for the chosen command, given the row's own; nothing when the panel
    // refuses the send (its message was shown).
    virtual std::optional<QString> textoEnvio(const QString& textoLista,
                                              const QString& textoRegistro) = 0;
};

// The counter-password: for a command whose list text holds "CONTRA-SENHA", the typed code is
// the text to send. The code is never written to a note, a log or a message.
class PainelContraSenha final : public PainelParametros {
public:
    QWidget* cria(QWidget* pai) override;
    void comandoEscolhido(const QString& textoLista) override;
    std::optional<QString> textoEnvio(const QString& textoLista,
                                      const QString& textoRegistro) override;

    QGroupBox* gpContraSenha = nullptr;
    QLineEdit* edContraSenha = nullptr;
};

std::unique_ptr<PainelParametros> CriaPainelContraSenha();

}  // namespace kdv::tech
