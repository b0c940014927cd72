#pragma once
// The free-text message window: the operator types a text for the on-board unit of the
// monitored vehicle and queues it. One class serves every technology; its description says
// what each window class checks and allows.

#include <QPlainTextEdit>

#include "tech/forms/JanelasMensagem.h"
#include "tech/forms/TechnologyWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kdv::data {
class DataSet;
}

namespace kdv::tech {

// The message memo: a line break counts two characters towards the maximum (it is queued as
// CR LF), and the filter holds for typed, pasted and dropped text alike.
class MemoMensagem : public QPlainTextEdit {
    Q_OBJECT
public:
    MemoMensagem(QWidget* parent, int tamanhoMaximo, FiltroMensagem filtro);

    // The text as it is queued: line breaks as CR LF.
    QString textoFila() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What fits of the text in place of the selection, after the filter.
    QString cabe(const QString& texto) const;

    int tamanhoMaximo_;
    FiltroMensagem filtro_;
};

// Whether the filter lets the character through (a line break only without a filter).
bool CaractereAceito(FiltroMensagem filtro, QChar c);

class TfrmMonitEnviaMsg : public TechnologyWindow {
    Q_OBJECT
public:
    TfrmMonitEnviaMsg(QWidget* owner, const DescricaoJanelaMensagem& descricao);

    const DescricaoJanelaMensagem& descricao() const { return descricao_; }

    bool Inicializa() override;
    void pbEnviaMsgClick();
    void pbRetornaClick();

    // The company code of the window: its technology's, or the opener's.
    int codigoEmpresa() const;
    // The text as typed, line breaks as CR LF.
    QString texto() const;

    // Controls, by their form names.
    QLabel* Label3;
    QLineEdit* dfPlaca;
    QLineEdit* dfEndRast;
    MemoMensagem* mmMsg = nullptr;  // the memo windows
    QLineEdit* edMsg = nullptr;     // the one-line window
    QPlainTextEdit* mmLembrete = nullptr;
    QPushButton* pbEnviaMsg;
    QPushButton* pbRetorna;

    data::DataSet* QueryVeiculo = nullptr;

private:
    void posicionaControles();
    bool enviaTexto(const QString& texto, int cdOp, int idExterno);

    const DescricaoJanelaMensagem& descricao_;
};

}  // namespace kdv::tech
