#include "fileformat/leiauteFichas.h"

#include "fileformat/estadoLeitura.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace zovi {

namespace {
// Every sheet's layout lines, read at once: the lines of presentation 0, 1 or 3 with a layout
// order, with their sheet's DIC_FICHAS entry. Sheet and running line number are the key of
// DIC_LINHAS: they order the lines wholly, and its index gives them in that order unsorted.
const QString ConsultaLeiautes =
    "SELECT DIC_FICHAS.Nu_Ficha, DIC_FICHAS.Nu_Pri_Cpo_Tabela, DIC_FICHAS.Nu_Ult_Cpo_Tabela, "
    "DIC_FICHAS.No_Tabela, DIC_FICHAS.Nu_Pri_Cpo_Layout, DIC_FICHAS.Nu_Ult_Cpo_Layout, "
    "DIC_FICHAS.Nu_Tamanho_Registro, DIC_LINHAS.Nu_Ordem_Layout, DIC_LINHAS.Nu_Pos_Inicial, "
    "DIC_LINHAS.Nu_Tamanho, DIC_LINHAS.Co_FormatoCol1, DIC_LINHAS.Co_FormatoCol2, "
    "DIC_LINHAS.Co_FormatoCol3 "
    "FROM DIC_FICHAS INNER JOIN DIC_LINHAS ON DIC_FICHAS.Nu_Ficha = DIC_LINHAS.Nu_Ficha "
    "WHERE (DIC_LINHAS.In_Tipo_Apresentacao = 0 OR DIC_LINHAS.In_Tipo_Apresentacao = 1 OR "
    "DIC_LINHAS.In_Tipo_Apresentacao = 3) AND DIC_LINHAS.Nu_Ordem_Layout <> 0 "
    "ORDER BY DIC_LINHAS.Nu_Ficha, DIC_LINHAS.Nu_Linha_Corrida";

// The layouts of the dictionary, by sheet code, and by table in upper case the last table column
// that a layout of its sheets takes.
struct LeiautesLidos {
    QHash<QString, LeiauteFicha> porFicha;
    QHash<QString, int> ultimosCampos;
};
// Read at once at the first use, under the one key 0.
Guardados<int, LeiautesLidos> Leiautes{{"DIC_FICHAS", "DIC_LINHAS"}};

QHash<QString, LeiauteFicha> LeLeiautes() {
    QHash<QString, LeiauteFicha> leiautes;
    LeiauteFicha *leiaute = nullptr;
    // Numbers and codes read as SQLite gives them (the columns are Integer and Text).
    PercorreConsulta(ConsultaLeiautes, {}, [&](const LinhaConsulta &q) {
        const auto numero = [&](int coluna) { return int(q.Inteiro(coluna)); };
        const QString ficha = q.Texto(0);
        if (!leiaute || leiaute->Nu_Ficha != ficha) {
            leiaute = &leiautes[ficha];
            leiaute->Nu_Ficha = ficha;
            leiaute->Nu_Pri_Cpo_Tabela = numero(1);
            leiaute->Nu_Ult_Cpo_Tabela = numero(2);
            leiaute->No_Tabela = q.Texto(3);
            leiaute->Nu_Pri_Cpo_Layout = numero(4);
            leiaute->Nu_Ult_Cpo_Layout = numero(5);
            leiaute->Nu_Tamanho_Registro = numero(6);
        }
        LinhaLeiaute linha;
        linha.Nu_Ordem_Layout = numero(7);
        linha.Nu_Pos_Inicial = numero(8);
        linha.Nu_Tamanho = numero(9);
        for (int c = 0; c < 3; ++c)
            linha.Co_Formato[c] = numero(10 + c);
        leiaute->linhas.append(linha);
    });
    return leiautes;
}

const LeiautesLidos &CarregaLeiautes() {
    auto &lidos = Leiautes.Itens();
    auto it = lidos.constFind(0);
    if (it == lidos.constEnd()) {
        LeiautesLidos novos{LeLeiautes(), {}};
        for (const LeiauteFicha &leiaute : std::as_const(novos.porFicha)) {
            const QString tabela = leiaute.No_Tabela.toUpper();
            novos.ultimosCampos.insert(
                tabela, std::max({novos.ultimosCampos.value(tabela, -1), leiaute.Nu_Pri_Cpo_Tabela,
                                  leiaute.Nu_Ult_Cpo_Tabela}));
        }
        it = lidos.insert(0, std::move(novos));
    }
    return *it;
}

LeiauteFicha LeLeiaute(const QString &ficha) {
    const QHash<QString, LeiauteFicha> &leiautes = CarregaLeiautes().porFicha;
    const auto leiaute = leiautes.constFind(ficha);
    if (leiaute != leiautes.constEnd())
        return *leiaute;
    LeiauteFicha vazio;
    vazio.Nu_Ficha = ficha;
    return vazio;
}
} // namespace

std::optional<LeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha) {
    return RepeteComTratamento([&] { return LeLeiaute(ficha); });
}

int UltimoCampoDaTabela(const QString &tabela) {
    const std::optional<int> ultimo = RepeteComTratamento(
        [&] { return CarregaLeiautes().ultimosCampos.value(tabela.toUpper(), -1); });
    return ultimo.value_or(-1);
}

int TrataErroImportacao(const ErroZovi &erro) {
    const int resposta = ExibeErro(erro.Numero, erro.Descricao);
    PosicaoArquivo = PosicaoUltimoRegistro;
    if (resposta == Caixa::RespSim || resposta == Caixa::RespRepete)
        return 1;
    if (resposta != Caixa::RespNao && resposta != Caixa::RespOk && resposta != Caixa::RespCancela)
        MostraCaixa(QString::number(erro.Numero) + " - " + erro.Descricao, Caixa::Critico,
                    TituloAplicacao);
    TipoRegistro = TipoRegistroTrailer;
    PosicaoArquivo = PosicaoFimLeitura;
    PonteiroPadrao();
    return 0;
}

int TrataErroDoPasso(const ErroZovi &erro) {
    const int32_t posicao = PosicaoArquivo;
    const int resposta = TrataErroImportacao(erro);
    if (resposta == 1)
        PosicaoArquivo = posicao;
    return resposta;
}

} // namespace zovi
