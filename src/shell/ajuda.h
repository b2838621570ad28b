#pragma once

#include <QString>
#include <QUrl>

namespace zovi {

// The help: HTML pages in the folder "ajuda" of the program folder, and an index that maps each
// context number to a page (lines "number<TAB>page[#anchor]"; "#" starts a comment line).
constexpr const char *PastaAjuda = "ajuda";
constexpr const char *ArquivoIndiceAjuda = "indice.txt";

// The help index every help call uses; set at start-up.
inline QString ArquivoAjuda;

QString CaminhoAjuda(const QString &pastaPrograma);

// The page of a context number, or an empty address when the index lacks it or is missing.
QUrl EnderecoAjuda(int contexto);

// The tax authority's public web site, opened from the help menu.
inline const QString EnderecoPaginaOVN = "http://www.orvena.gov.br";
// Shown before the address when no browser could be started.
inline const QString TextoSemNavegador =
    "Não foi possível abrir o navegador de internet.\r\nEndereço da página da OVN:\r\n";

// Hands a path or web address to the desktop's default handler; true when it was accepted.
bool AbreDocumento(const QString &texto);

} // namespace zovi
