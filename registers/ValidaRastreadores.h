#pragma once
// The tracker checks of the vehicle windows before a vehicle is saved: the two tracker pairs
// (company and number) against each other, the number's format for its company, and the other
// vehicles holding the same tracker. Each window gives its own texts; a rule whose text is empty
// is not run.

#include <QString>
#include <QVariant>

namespace kdv::registers {

// The vehicle's two tracker pairs as the window holds them.
struct Rastreadores {
    int cdVeic = 0;               // the vehicle's own code (0 or less: a new vehicle)
    QVariant empresa1;            // cdEmpRastrea; null when none is chosen
    QString empresa1Nome;         // the trade name the company list shows
    QString numero1;              // cdEnderRastr
    bool numero1Alterado = true;  // the operator changed tracker 1 (only then it is looked up)
    QVariant empresa2;
    QString empresa2Nome;
    QString numero2;
    bool numero2Alterado = true;
};

struct TextosRastreador {
    QString mesmoNumero;  // same company (null counting as 0) and the same filled number
    QString formato;      // tracker 1 not in its company's format
    // Another vehicle holds tracker 1 (or tracker 2); %1 is that vehicle's plate.
    QString principalEmUso;
    QString secundarioEmUso;
    QString semNumero1;  // a company 1 without tracker 1
    QString semNumero2;
    QString mesmoNumeroMesmaEmpresa;  // both lists show the same company and both numbers match
};

struct FalhaRastreador {
    QString mensagem;    // empty: the trackers pass
    int rastreador = 0;  // the tracker (1 or 2) whose field gets the focus; 0 none
    bool ok() const { return mensagem.isEmpty(); }
};

// Runs the rules in order and answers the first that fails. Other vehicles are looked up on
// "db" by company and number, as tracker 1 or tracker 2, leaving out the vehicle's own row by
// its code; every value is bound.
FalhaRastreador ConfereRastreadores(const Rastreadores& r, const TextosRastreador& textos);

// The plate of another vehicle holding the tracker (company and number) in either pair; empty
// when none does.
QString PlacaComRastreador(const QVariant& empresa, const QString& numero, int cdVeic);

}  // namespace kdv::registers
