#pragma once
// The "Aguarde ..." panel of the trip windows: raised over the window, centred on the screen 20
// pixels above the middle, with the wait cursor while the window reads the database. A scope
// shows and paints it before the wait and takes it away after, also when the wait fails.
//
//   { const trips::Aguarde aguarde(pnlAguarde); SelectSQL(*QueryCons, sql); }

#include <QFrame>

namespace kdv::trips {

class PainelAguarde : public QFrame {
    Q_OBJECT
public:
    explicit PainelAguarde(QWidget* janela);
    // Shows the panel and the wait cursor, painted at once; esconde() undoes both.
    void mostra();
    void esconde();

private:
    void centraNaTela();
};

class Aguarde {
public:
    explicit Aguarde(PainelAguarde* painel) : painel_(painel) { painel_->mostra(); }
    ~Aguarde() { painel_->esconde(); }
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;

private:
    PainelAguarde* painel_;
};

}  // namespace kdv::trips
