#pragma once

#include <QString>

namespace zovi {

inline const QString TituloTransmissao = "Transmitir via Internet";

// The transmission program's version: a year from 2006 to 2010 in its first four characters,
// or 2005 with 5 or more in the fifth and sixth.
bool VersaoTransmissaoAceita(const QString &versao);
// The first and last versions accepted, as written in the settings file: "200505", "2010".
QString PrimeiraVersaoTransmissao();
QString UltimaVersaoTransmissao();

// Hands the written declaration file to the transmission program and shows its answer, the
// label (which names the declaration; may be empty) first. A missing settings file, a version
// outside the accepted range or a "Path" that is no folder shows the notice window instead
// and sends nothing. True when the declaration was sent.
bool TransmiteDeclaracao(QString &caminho, const QString &rotulo);

} // namespace zovi
