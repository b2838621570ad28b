#include "fileformat/leiauteFichas.h"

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
// Every sheet's entry in DIC_FICHAS, then every layout line, read at once: the lines of
// presentation 0, 1 or 3 with a layout order. Sheet and running line number are the key of
// DIC_LINHAS: they order the lines wholly, and its index gives them in that order unsorted. Each
// entry is read once, not again with each of its lines.
const QString ConsultaFichas =
    "SELECT Nu_Ficha, Nu_Pri_Cpo_Tabela, Nu_Ult_Cpo_Tabela, No_Tabela, Nu_Pri_Cpo_Layout, "
    "Nu_Ult_Cpo_Layout, Nu_Tamanho_Registro FROM DIC_FICHAS WHERE Nu_Ficha IS NOT NULL";
const QString ConsultaLinhas =
    "SELECT Nu_Ficha, Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Tamanho, Co_FormatoCol1, "
    "Co_FormatoCol2, Co_FormatoCol3 FROM DIC_LINHAS "
    "WHERE Nu_Ficha IS NOT NULL AND (In_Tipo_Apresentacao = 0 OR In_Tipo_Apresentacao = 1 OR "
    "In_Tipo_Apresentacao = 3) AND Nu_Ordem_Layout <> 0 "
    "ORDER BY Nu_Ficha, Nu_Linha_Corrida";

// The layouts of the dictionary, by sheet code, and by table in upper case the last table column
// that a layout of its sheets takes.
struct LeiautesLidos {
    QHash<QString, LeiauteFicha> porFicha;
    QHash<QString, int> ultimosCampos;
};
// Read at once at the first use, under the one key 0.
Guardados<int, LeiautesLidos> Leiautes{{"DIC_FICHAS", "DIC_LINHAS"}};

// The layouts of the sheets that have an entry and layout lines; a sheet without lines has none.
QHash<QString, LeiauteFicha> LeLeiautes() {
    // Numbers and codes read as SQLite gives them (the columns are Integer and Text).
    QHash<QString, LeiauteFicha> entradas;
    PercorreConsulta(ConsultaFichas, {}, [&](const LinhaConsulta &q) {
        const auto numero = [&](int coluna) { return int(q.Inteiro(coluna)); };
        LeiauteFicha entrada;
        entrada.Nu_Ficha = q.Texto(0);
        entrada.Nu_Pri_Cpo_Tabela = numero(1);
        entrada.Nu_Ult_Cpo_Tabela = numero(2);
        entrada.No_Tabela = q.Texto(3);
        entrada.Nu_Pri_Cpo_Layout = numero(4);
        entrada.Nu_Ult_Cpo_Layout = numero(5);
        entrada.Nu_Tamanho_Registro = numero(6);
        entradas.insert(entrada.Nu_Ficha, std::move(entrada));
    });
    QHash<QString, LeiauteFicha> leiautes;
    QString ficha;
    LeiauteFicha *leiaute = nullptr;
    bool primeira = true;
    PercorreConsulta(ConsultaLinhas, {}, [&](const LinhaConsulta &q) {
        const auto numero = [&](int coluna) { return int(q.Inteiro(coluna)); };
        // The lines of a sheet come together: its entry is looked up where they start.
        QString daLinha = q.Texto(0);
        if (primeira || daLinha != ficha) {
            primeira = false;
            ficha = std::move(daLinha);
            const auto entrada = entradas.constFind(ficha);
            leiaute = entrada == entradas.constEnd() ? nullptr : &(leiautes[ficha] = *entrada);
        }
        if (!leiaute)
            return;
        LinhaLeiaute linha;
        linha.Nu_Ordem_Layout = numero(1);
        linha.Nu_Pos_Inicial = numero(2);
        linha.Nu_Tamanho = numero(3);
        for (int c = 0; c < 3; ++c)
            linha.Co_Formato[c] = numero(4 + c);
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

// The import's state while it reads (installed by it).
LeituraInterrompivel *LeituraEmAndamento = nullptr;

// Shows the error: 1 on Yes or Retry; any other answer but No, OK or Cancel shows a box too.
int PerguntaSobreErro(const ErroZovi &erro) {
    const int resposta = ExibeErro(erro.Numero, erro.Descricao);
    if (PedeNovaTentativa(resposta))
        return 1;
    if (resposta != Caixa::RespNao && resposta != Caixa::RespOk && resposta != Caixa::RespCancela)
        MostraCaixa(QString::number(erro.Numero) + " - " + erro.Descricao, Caixa::Critico,
                    TituloAplicacao);
    return 0;
}

// The reading in progress stops: 0.
int Desiste() {
    if (LeituraEmAndamento)
        LeituraEmAndamento->Para();
    PonteiroPadrao();
    return 0;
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

LeituraInterrompivel *DefineLeituraInterrompivel(LeituraInterrompivel *leitura) {
    return std::exchange(LeituraEmAndamento, leitura);
}

int TrataErroImportacao(const ErroZovi &erro) {
    if (PerguntaSobreErro(erro) != 1)
        return Desiste();
    if (LeituraEmAndamento)
        LeituraEmAndamento->VoltaAoRegistro();
    return 1;
}

int TrataErroDoPasso(const ErroZovi &erro) {
    return PerguntaSobreErro(erro) == 1 ? 1 : Desiste();
}

} // namespace zovi
