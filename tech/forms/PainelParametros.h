#pragma once
// A panel of fields below the command list for the commands that take a value from the operator
// (a counter-password, a position interval, a password or a configuration group). It takes the
// place of the reminder memo in the window's layout, or holds the memo itself.

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kdv::tech {

// The chosen row of the command list, as a panel sees it.
struct ComandoEscolhido {
    QString textoLista;     // the list's text
    QString textoRegistro;  // the row's dsCmdBin
    int cdComando = 0;
    QString cdCmdEmpRastr;  // the provider's code of the command
};

class PainelParametros {
public:
    virtual ~PainelParametros() = default;
    // Makes the panel's widgets inside the window's client area; the panel starts hidden.
    virtual QWidget* cria(QWidget* pai) = 0;
    // The chosen command changed: the panel shows or hides its fields.
    virtual void comandoEscolhido(const ComandoEscolhido& comando) = 0;
    // The text to send for the chosen command; nothing when the panel refuses the send (its
    // message was shown).
    virtual std::optional<QString> textoEnvio(const ComandoEscolhido& comando) = 0;
    // The position interval the accepted command asks for: the command is then handed to the
    // interval change instead of being queued.
    virtual std::optional<int> intervalo() const { return std::nullopt; }
    // A panel that holds the reminder memo takes it here (and stays visible); false otherwise.
    virtual bool acolheLembrete(QPlainTextEdit* /*memo*/) { return false; }
    // The panel's size in a window whose client area is that wide.
    virtual QSize tamanho(int /*largura*/) const { return {220, 56}; }
};

// The counter-password: for a command whose list text holds "CONTRA-SENHA", the typed code is
// the text to send. The code is never written to a note, a log or a message.
struct RegraContraSenha {
    int tamanho = 0;                    // the exact length; 0: any non-empty code
    bool maiusculas = false;            // typed letters become capitals
    const char* tituloRecusa = "Erro";  // the error box's caption
};

class PainelContraSenha final : public PainelParametros {
public:
    explicit PainelContraSenha(const RegraContraSenha& regra = {}) : regra_(regra) {}
    QWidget* cria(QWidget* pai) override;
    void comandoEscolhido(const ComandoEscolhido& comando) override;
    std::optional<QString> textoEnvio(const ComandoEscolhido& comando) override;

    QGroupBox* gpContraSenha = nullptr;
    QLineEdit* edContraSenha = nullptr;

private:
    RegraContraSenha regra_;
};

std::unique_ptr<PainelParametros> CriaPainelContraSenha();
// Celtec: exactly 5 characters.
std::unique_ptr<PainelParametros> CriaPainelContraSenhaCeltec();
// AlfaTest: typed in capitals.
std::unique_ptr<PainelParametros> CriaPainelContraSenhaAlfaTest();

// The rules of the panel pnAux: which fields a provider code shows and how the command codes
// check them. The reminder memo sits below the fields.
struct RegrasPainelAuxiliar {
    const char* obs;
    bool periodo;      // the period beside the interval, checked with it
    bool senhaEGrupo;  // the password and configuration-group field
    const char* menorQue5;
    const char* maiorQue1440;
    // The interval's provider code is the text "22" (blanks around it aside), not any spelling
    // of the number.
    bool intervaloPorTexto = false;
};

class PainelAuxiliar final : public PainelParametros {
public:
    explicit PainelAuxiliar(const RegrasPainelAuxiliar& regras) : regras_(regras) {}
    QWidget* cria(QWidget* pai) override;
    void comandoEscolhido(const ComandoEscolhido& comando) override;
    std::optional<QString> textoEnvio(const ComandoEscolhido& comando) override;
    std::optional<int> intervalo() const override { return intervalo_; }
    bool acolheLembrete(QPlainTextEdit* memo) override;
    QSize tamanho(int largura) const override;

    QWidget* pnAux = nullptr;
    QLabel* lbIntervalo = nullptr;
    QLineEdit* dfIntervalo = nullptr;
    QLabel* lbPeriodo = nullptr;
    QLineEdit* dfPeriodo = nullptr;
    QLabel* lbObs = nullptr;
    QLabel* lbSenha = nullptr;
    QLineEdit* dfSenha = nullptr;

private:
    // A whole number of minutes from 5 to 1440 in the field (anything else counts as 0).
    bool minutosValidos(QLineEdit* campo, const char* titulo, int& minutos) const;
    bool senhaValida();
    bool grupoValido();

    RegrasPainelAuxiliar regras_;
    std::optional<int> intervalo_;
    QPlainTextEdit* memo_ = nullptr;
};

// ControlSat: interval and period, password and group.
std::unique_ptr<PainelParametros> CriaPainelControlSat();
// IriSat: the interval alone.
std::unique_ptr<PainelParametros> CriaPainelIriSat();

}  // namespace kdv::tech
