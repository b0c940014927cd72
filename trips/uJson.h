#pragma once
// The short name:value text of an object's published properties, one per line in the order of
// their names, as the trip windows write a context into their logs. It looks like JSON but is
// not: names are bare and texts are written as they are.

#include <QString>

class QObject;

class TJson {
public:
    // Integers and numbers above 0, texts not empty, Booleans always; other kinds are left out.
    // Any error shows "Erro ao converter um objeto para JSON. Erro: " and the error, and keeps
    // what was built.
    static void ObjetoParaJSON(const QObject* objeto, QString& texto);
};
