#pragma once
// TfrmSenha: the operator replaces the login password, under the composition rule and the
// history of the five latest passwords.

#include <QLineEdit>

#include "core/forms/UFrmBase.h"

namespace kdv::controls {
class DBEdit;
}

class TfrmSenha : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget* owner = nullptr);

    int CodOperador = 0;  // OP.CDOP, set by the login window before showing
    QString NomeAcesso;   // the login name, shown read-only

    void FormCreate() override;
    void FormActivate() override;

    // At least 6 characters, a letter a-z or A-Z, a digit, one of "!@#$%&*()-=+[{}]?/;.,\|",
    // and no blank. Other characters are allowed and count for nothing.
    static bool ValidaSenha(const QString& senha);

    kdv::controls::DBEdit* dfSenha;
    kdv::controls::DBEdit* dfConfSenha;
    QLineEdit* dfUsuario;
    QPushButton* pbOk;
    QPushButton* pbRetorna;

    void pbOkClick();
    void pbRetornaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void limpaSenhas();
};
