#pragma once
// The key generator: the next value of a named counter from the server's procedure "BuscaID;1".

#include <QString>
#include <functional>

class QObject;

namespace kdv::lib {

// The next value of the counter campo on the key generator's connection (unidacConnection).
// Up to five tries; 1 or more is a key; 0 or less (-2 after errors) means no key was drawn.
// tabela is written only into the error texts.
int BuscaID(const QString& tabela, const QString& campo);
// A block of quantidade keys in one draw on the same connection: answers the last of them (the
// block is last - quantidade + 1 .. last), or 0 or less as BuscaID does.
int BuscaFaixaID(const QString& tabela, const QString& campo, int quantidade);
// The same on AdoDbGeral; owner is kept for the callers' sake and owns nothing here.
int BuscaID(const QString& tabela, const QString& campo, QObject* owner);

// One draw of the counter campo on the key generator's connection (a window's own call of
// "BuscaID;1", without retries): the key, or 0 or less when none came. Errors reach the caller.
int BuscaIDUmaVez(const QString& campo);

// How BuscaID waits between tries (milliseconds); tests replace the sleep. Returns the old one.
using PausaBuscaID = std::function<void(int ms)>;
PausaBuscaID setPausaBuscaID(PausaBuscaID pausa);

}  // namespace kdv::lib
