#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

class QSqlError;

namespace zovi {

// Run-time error numbers of the original platform, which the error reporter maps to messages.
namespace Erro {
constexpr long ChamadaInvalida = 5;
constexpr long Estouro = 6;
constexpr long IndiceForaDoIntervalo = 9;
constexpr long DivisaoPorZero = 11;
constexpr long TiposIncompativeis = 13;
constexpr long NomeArquivoInvalido = 52;
constexpr long ArquivoNaoEncontrado = 53;
constexpr long ArquivoJaAberto = 55;
constexpr long ErroEntradaSaida = 57;
constexpr long DiscoCheio = 61;
constexpr long LeituraAlemDoFim = 62;
constexpr long NomeArquivoRuim = 64;
constexpr long DispositivoIndisponivel = 68;
constexpr long PermissaoNegada = 70;
constexpr long DiscoNaoPronto = 71;
constexpr long ErroAcessoCaminho = 75;
constexpr long CaminhoNaoEncontrado = 76;
constexpr long UsoInvalidoDeNull = 94;
constexpr long ErroAplicacao = 1000;
constexpr long ContaInvalida = 3029;
constexpr long ArquivoSistemaIlegivel = 3028;
constexpr long ChaveDuplicada = 3022;
constexpr long SemRegistroCorrente = 3021;
constexpr long TabelaBloqueada = 3008;
constexpr long ObjetoNaoEncontrado = 3078;
constexpr long CampoNaoEncontrado = 3265;
constexpr long CampoPequenoDemais = 3163;
constexpr long BancoIrreconhecivel = 3343;
constexpr long BancoBloqueado = 3260;
constexpr long ErroBanco = 3146;
} // namespace Erro

// The one error type of the program: the original's run-time error number and a description.
class ErroZovi : public std::exception {
public:
    ErroZovi(long numero, QString descricao);
    const char *what() const noexcept override { return textoUtf8.constData(); }

    long Numero;
    QString Descricao;

private:
    QByteArray textoUtf8;
};

// Maps an SQLite result code (primary or extended) to the original's number.
long NumeroErroSqlite(int codigo);
// Maps an SQLite error, as the Qt driver reports it, to the original's number.
long NumeroErroBanco(const QSqlError &erro);

[[noreturn]] void LancaErroBanco(const QSqlError &erro, const QString &contexto = {});
// The error of a statement that failed, from SQLite's own code and message for it (a statement
// is never run again to learn why it failed).
[[noreturn]] void LancaErroSqlite(int codigo, const QString &mensagem,
                                  const QString &contexto = {});

// How many database errors so far said that the file itself failed (disk full, I/O error, a
// damaged file): a transaction in which one happened is never committed in part.
quint64 FalhasDoArquivo();

// Runs the step; a failure goes to the handler, and the step runs again, from its start, while
// the handler asks for it (true). The step's result, nullopt when the handler gave up; for a step
// that returns nothing, whether it was done.
template <class Passo, class Trata> auto RepeteEnquantoPedido(Passo passo, Trata trata) {
    if constexpr (std::is_void_v<decltype(passo())>) {
        return RepeteEnquantoPedido(
                   [&] {
                       passo();
                       return true;
                   },
                   trata)
            .has_value();
    } else {
        using Resultado = std::optional<decltype(passo())>;
        for (;;) {
            try {
                return Resultado(passo());
            } catch (const ErroZovi &erro) {
                if (!trata(erro))
                    return Resultado();
            }
        }
    }
}

} // namespace zovi
