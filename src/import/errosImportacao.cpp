#include "import/errosImportacao.h"

#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/mensagens.h"
#include "store/pendencias.h"

namespace zovi {

namespace {
constexpr int LimiteLinhaUnica = 75;
constexpr int LimitePrimeiraLinha = 80;

bool CodigoMensagemValido(const QString &texto) {
    return texto.size() == 6 && TipoCaracteres(texto) == ClasseCaracteres::Digitos;
}
} // namespace

void grava_erro(const QString &tipo, int sequencia, const QString &chave, int ordem,
                const QString &codigoOuTexto, qint64 &declaracao) {
    RotinaCorrente = "(grava_erro)";
    if (declaracao == 0)
        declaracao = RegDeclaracao.In_Declaracao;
    const bool codigo = TipoCaracteres(codigoOuTexto) == ClasseCaracteres::Digitos;
    const QString texto = codigo ? TextoMensagem(codigoOuTexto) : codigoOuTexto;
    ExecutaComando(
        "INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, Nu_Mensagem, "
        "No_Mensagem, No_Pasta, No_Descricao, Co_Chave, CO_SEQUENCIA) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {declaracao, ModuloImportacao, tipo,
         CodigoMensagemValido(codigoOuTexto) ? QVariant(codigoOuTexto) : QVariant(), texto,
         QString(), ordem == 0 ? QString() : QString::number(ordem).rightJustified(2, '0'), chave,
         QString::number(sequencia).rightJustified(5, '0')});
}

void grava_erro(const QString &tipo, int sequencia, const QString &chave, int ordem,
                const QString &codigoOuTexto) {
    qint64 declaracao = 0;
    grava_erro(tipo, sequencia, chave, ordem, codigoOuTexto, declaracao);
}

int ContaErrosImportacao(qint64 declaracao) {
    // The warnings are known by their code, not by the first characters of their text.
    return ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA WHERE (In_Mensagem = '2' OR "
                      "In_Mensagem = '4') AND In_Declaracao = ? AND In_Modulo = ? AND "
                      "coalesce(Nu_Mensagem, '') NOT IN (?, ?)",
                      {declaracao, ModuloImportacao, AvisosPerfil[0], AvisosPerfil[1]})
        .toInt();
}

int ContaPendenciasImportacao(qint64 declaracao) {
    return ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA WHERE (In_Mensagem = '2' OR "
                      "In_Mensagem = '4') AND In_Declaracao = ? AND In_Modulo = ?",
                      {declaracao, ModuloImportacao})
        .toInt();
}

bool ExistemErrosImportacao(qint64 declaracao) {
    return ValorUnico("SELECT 1 FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = ? "
                      "LIMIT 1",
                      {declaracao, ModuloImportacao})
        .isValid();
}

void ExcluiErrosImportacao(qint64 declaracao) {
    Executa("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = ?",
            {declaracao, ModuloImportacao});
}

QStringList QuebraMensagemImportacao(const QString &mensagem) {
    QString resto = mensagem.trimmed();
    if (resto.size() < LimiteLinhaUnica)
        return {resto};
    QStringList linhas;
    int limite = LimitePrimeiraLinha;
    // The first piece is always cut; further ones while more than a line remains.
    do {
        const qsizetype branco = resto.left(limite).lastIndexOf(' ');
        if (branco <= 0) {
            linhas.append(PalavraExcedeLinha);
            return linhas;
        }
        linhas.append(resto.left(branco));
        resto = resto.mid(branco).trimmed();
        limite = LimiteLinhaUnica;
    } while (resto.size() > LimiteLinhaUnica);
    if (!resto.isEmpty())
        linhas.append(resto);
    return linhas;
}

} // namespace zovi
