#pragma once

#include <QString>

#include <cstdint>

namespace zovi {

// Our stand-in for the transmission program Tolvex and its library. Nothing leaves the
// machine: a declaration "sent" is copied into the delivery queue folder under the program's
// folder, and the receipt is made here, as the authority's side would make it.

// Where the program's setting (ZOVI2005.ini, section [Transmissao], key Configuracao=) points
// for the transmission program's settings file; without it, this fixed file.
inline const QString ConfiguracaoTransmissaoPadrao = "/opt/programas-ovn/tolvex/tolvex.ini";
QString ArquivoConfiguracaoTransmissao(const QString &pastaPrograma);

// Section "Tolvex" of that file: "Path", the transmission program's folder, and "Versao", its
// version (a year in the first four characters); at most 128 characters each, "" when absent.
// The file is read as a small file: one that is there but was not read gives no values and the
// sentence that names it in recusa.
struct ConfiguracaoTransmissao {
    QString path;
    QString versao;
    QString recusa;
};
ConfiguracaoTransmissao LeConfiguracaoTransmissao(const QString &arquivo);

// The queue that a sent declaration goes into, inside the transmission program's folder.
inline const QString PastaFilaEntrega = "Fila";
// The message buffer's size: longer messages are cut.
constexpr int TamanhoMensagemEnvio = 1024;

// Results of EnviarDeclaracao besides 0 (sent); an answer whose text begins with "19" says
// that an original declaration was already delivered.
namespace ResultadoEnvio {
constexpr int32_t Enviada = 0;
constexpr int32_t OriginalJaEntregue = 1901;
constexpr int32_t ArquivoIlegivel = 2001;
constexpr int32_t ArquivoInvalido = 2002;
constexpr int32_t FilaIndisponivel = 2003;
constexpr int32_t ReciboNaoGravado = 2004;
} // namespace ResultadoEnvio

// Sends the declaration file through the transmission program installed in the folder: the
// file is copied whole into the delivery queue (never a partial copy), and its receipt file
// (the file's name with "rec" for its last three characters) is left beside it: three lines
// of 26, 131 and 58 characters, each ending in the 10-digit check of the rest, the second
// carrying the date and time of reception and the receipt number (NumeroRecibo). An original
// whose CNPJ and year already have an original in the queue is refused with
// OriginalJaEntregue. A transmission cut after the copy was queued but before the receipt took
// its name is completed by the next one: that receipt, left under its temporary name, is put in
// place with the reception it gave. The temporary files that copies cut short left in the queue
// go at every transmission. The message for the user is left in mensagem.
int32_t EnviarDeclaracao(const QString &pastaTransmissao, const QString &arquivo,
                         QString &mensagem);

} // namespace zovi
