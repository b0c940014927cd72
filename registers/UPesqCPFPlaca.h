#pragma once
// TFrmPesqCPFPlaca: the small modal dialog in which the registers ask for one search key, a
// vehicle plate, a tracker number or a driver's CPF. It only collects and checks the key; the
// opener reads the kind chosen and the text afterwards and runs the search itself.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kdv {
class PlateKeyFilter;
}

class TFrmPesqCPFPlaca : public QDialog {
    Q_OBJECT
public:
    // Kinds of search; each radio button's tag.
    static constexpr int kPlaca = 0;
    static constexpr int kRastreador = 1;
    static constexpr int kCPF = 2;

    // The opener enables the kinds it offers, may check one, may change the caption, then
    // calls Executa.
    explicit TFrmPesqCPFPlaca(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* rbPlaca;
    QRadioButton* rbRastreador;
    QRadioButton* rbCPF;
    QLabel* lblplaca;
    QLineEdit* EdtPlaca;
    QPushButton* pbPesquisa;

    // Shows the dialog modally (through the modal runner): 1 when the search was confirmed.
    int Executa();
    // The kind whose button is checked; -1 when none is.
    int TipoPesquisa() const;
    // The edit's text as its mask keeps it: a plate without blanks, a CPF with its dots and
    // dash, a tracker number as typed.
    QString Texto() const;
    // The classic edit mask in force ("" when none).
    const QString& MascaraAtual() const { return mascara_; }

    // The radio buttons' shared click: the kind is the clicked button's tag.
    void rbPlacaClick(int tipo);
    void AjustaTipoPesquisa(int tipo);
    // Plate input: the mask goes when the text is emptied and comes back with the first key.
    void EdtPlacaChange();
    void pbPesquisaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focaEdit();
    void aplicaMascara(const QString& classica);
    void maiusculas();

    QButtonGroup* tipos_;
    kdv::PlateKeyFilter* filtroPlaca_;
    QString mascara_;
};
