#pragma once
// Test base for the person register: a copy of the demo installation's database per test, the
// demo operator (code 1) logged in with the right to the validated names, scripted boxes and
// file chooser, and an MDI area to open the window in.

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QAbstractButton;
class QLineEdit;
class QMdiArea;
class QTemporaryDir;
class QWidget;
class TfrmCadPFis;

namespace kdv::forms {
class SubCadastro;
}

namespace kdv::test {

class ScriptedMessages;
class ScriptedFileChooser;
class TempInstallation;
struct RowKind;

class PessoaFixture : public QObject {
public:
    // Rows and values of a statement run on "db".
    static QList<QVariantList> linhas(const QString& sql, const QVariantMap& params = {});
    static QVariant valor(const QString& sql, const QVariantMap& params = {});
    static void executa(const QString& sql, const QVariantMap& params = {});
    // Sends the text key by key to the control, accented letters too.
    static void tecla(QWidget* campo, const QString& texto);
    // A row as read by readRows with some of its columns given other texts ("column=text").
    static QString comColunas(const RowKind& kind, const QString& linha, const QStringList& novas);
    // The address and contact fields both registers build alike, with their column widths: the
    // columns "campo", "largura" and the character to type, one row per field.
    static void largurasDoEnderecoData();
    // Over the edit's whole text the operator types the width's characters, then one more
    // (only the digits into a digit mask): the first stays whole, the second is cut to it.
    static void confereLargura(QLineEdit* edit, int largura, QChar letra);
    // The field of the window by its name, its page shown, typed over its whole text key by
    // key; null when the window has no such edit.
    static QLineEdit* digitaSobre(QWidget* janela, const QString& campo, const QString& texto);
    // A customer link appended through the list's add button, its customer and link code set in
    // the grid.
    static void vincula(forms::SubCadastro* lista, int cliente, const QString& vinculo);

    // A register's window with one change typed into one field.
    struct Mudanca {
        std::function<QWidget*()> abre;     // a fresh installation and window, the change typed
        std::function<QLineEdit*()> campo;  // the field changed
        std::function<bool()> modificado;   // the window's pending flag
        QString consulta;                   // reads the changed column as stored
        QString antes, depois;              // the field's text before and after the change
    };
    // The pending-changes question of the button with each answer, on a fresh window each
    // time: Yes writes the change and goes on, No drops it and goes on, Cancel keeps it and
    // stays. Going on is the search dialog run (pbPesquisa) or the window closed (pbRetorna).
    void perguntaPendente(const QString& botao, const Mudanca& mudanca);

protected:
    PessoaFixture();
    ~PessoaFixture() override;

    void inicia();
    void termina();

    // A new person register in the MDI area, after its creation step; with or without the right
    // to the validated names.
    TfrmCadPFis* abre(bool direitoNomes = true);
    // The register of the person of the demo with that CPF, loaded as the CPF field's exit does.
    TfrmCadPFis* abrePorCPF(const QString& cpf, bool direitoNomes = true);

    // The operator types into the edit (key by key, at its end), and leaves a field (its exit
    // check runs as when the focus moves on).
    static void digita(QLineEdit* edit, const QString& texto);
    static bool sai(QWidget* campo);
    static void assenta();
    // Every box answered as scripted, and none left over.
    void confereCaixas();
    // The save button clicked while another workstation holds the database's write lock past
    // the lock time-out (the lock is let go afterwards): the question answered Yes, then only
    // the database's information box with the server's words.
    void salvaSobTrava(QAbstractButton* salvar, const QString& pergunta);

    std::unique_ptr<TempInstallation> inst_;
    std::unique_ptr<QTemporaryDir> dados_;
    std::unique_ptr<QMdiArea> area_;
    std::unique_ptr<ScriptedMessages> caixas_;
    std::unique_ptr<ScriptedFileChooser> arquivos_;
};

}  // namespace kdv::test
