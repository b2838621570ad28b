#include "sheets/engine/tabelaFicha.h"

#include "sheets/engine/leiturasFichas.h"
#include "store/avisosMudanca.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

#include <utility>

namespace zovi {

namespace {

PapelChave PapelDaChave(const QString &campo) {
    static const QHash<QString, PapelChave> papeis = {
        {"In_Declaracao", PapelChave::Declaracao},
        {"In_Seq_Estabelecimento", PapelChave::Estabelecimento},
        {"In_Ficha", PapelChave::Ficha},
        {"In_Mes", PapelChave::Mes},
        {"In_Trimestre", PapelChave::Trimestre},
        {"In_Coluna", PapelChave::Coluna},
        {"In_Forma_Calc", PapelChave::FormaCalculo},
        {"In_PJ_Enquadrada", PapelChave::PJEnquadrada},
        {"In_Escrituracao", PapelChave::Escrituracao},
        {"In_Seq_Empresa", PapelChave::Empresa},
    };
    return papeis.value(campo, PapelChave::Nenhum);
}

// The value a column's default literal in the schema stands for: NULL, a quoted text or a
// number, as the database builder writes them.
QVariant ValorPadrao(const QVariant &literal) {
    if (literal.isNull())
        return {};
    const QString texto = literal.toString().trimmed();
    if (texto.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return {};
    if (texto.size() >= 2 && texto.startsWith(u'\'') && texto.endsWith(u'\''))
        return texto.mid(1, texto.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool numero = false;
    if (const qlonglong inteiro = texto.toLongLong(&numero); numero)
        return inteiro;
    if (const double real = texto.toDouble(&numero); numero)
        return real;
    return texto;
}

std::shared_ptr<const TabelaFicha> DescreveTabela(const QString &noTabela) {
    auto t = std::make_shared<TabelaFicha>();
    t->tabela = NomeTabela(noTabela);
    t->colunas = ColunasTabela(t->tabela);
    for (const QVariant &literal : PadroesColunas(t->tabela))
        t->padroes.push_back(TipadoDe(ValorPadrao(literal)));
    QStringList nomes, filtro;
    bool valores = false;
    bool selecao = true;
    // The period fields, as Coluna finds them: the first of the name, case aside.
    int colunaColuna = -1;
    const std::pair<QStringView, int *> periodos[] = {{u"In_Mes", &t->colunaMes},
                                                      {u"In_Trimestre", &t->colunaTrimestre},
                                                      {u"In_Coluna", &colunaColuna}};
    for (int c = 0; c < t->colunas.size(); ++c) {
        const ColunaEsquema &coluna = t->colunas[c];
        nomes.append(coluna.nome);
        for (const auto &[nome, posicao] : periodos)
            if (*posicao < 0 && coluna.nome.compare(nome, Qt::CaseInsensitive) == 0)
                *posicao = c;
        selecao = selecao &&
                  (coluna.nome == u"In_Declaracao" || coluna.nome == u"In_Ficha" ||
                   coluna.nome == u"In_Seq_Estabelecimento" || coluna.nome == u"In_Seq_Empresa");
        if (selecao) {
            filtro.append(coluna.nome + " = ?");
            t->papeisFiltro.append(PapelDaChave(coluna.nome));
        }
        valores = valores || CampoDeLinha(coluna.nome);
        if (!valores) {
            t->chaves.append(c);
            t->papeis.append(PapelDaChave(coluna.nome));
            continue;
        }
        if (const int item = ItemDoCampo(coluna.nome); item >= 0 && !t->colunaDoItem.contains(item))
            t->colunaDoItem.insert(item, c);
    }
    if (!filtro.isEmpty())
        t->filtro = " WHERE " + filtro.join(" AND ");
    QStringList ordem;
    for (const int c : {t->colunaMes, t->colunaTrimestre, colunaColuna})
        if (c >= 0)
            ordem.append(t->colunas[c].nome);
    t->consulta = "SELECT rowid, " + nomes.join(", ") + " FROM " + t->tabela + t->filtro +
                  (ordem.isEmpty() ? QString() : " ORDER BY " + ordem.join(", "));
    t->escrita = TextosEscrita(t->tabela, t->colunas, t->filtro);
    return t;
}

// The table of a sheet by the dictionary's name of it, built from the schema.
Guardados<QString, std::shared_ptr<const TabelaFicha>> TabelasFichas{TabelasLidas::Nenhuma()};

} // namespace

std::shared_ptr<const TabelaFicha> TabelaFichaDe(const QString &noTabela) {
    auto &tabelas = TabelasFichas.Itens();
    auto it = tabelas.constFind(noTabela);
    if (it == tabelas.constEnd())
        it = tabelas.insert(noTabela, DescreveTabela(noTabela));
    return *it;
}

bool TabelaTemChave(const FichaEmMontagem &montagem, PapelChave papel) {
    return TabelaFichaDe(montagem.RegConfigFicha.No_Tabela)->papeis.contains(papel);
}

// The rows of a loaded sheet as their table holds them, in the value that loaded them: told of
// the writes of their table and of the connection, as the store makes them (another path's, or a
// save undone with its transaction), which drop them, so that the next save writes the rows anew.
// Made anew by each load and save; the copies of a value share it.
class LinhasCarregadas final : public OuvinteMudancas {
public:
    explicit LinhasCarregadas(LinhasDaFicha lidas)
        : OuvinteMudancas(TabelasLidas({lidas.tabela->tabela})),
          linhas(std::make_shared<const LinhasDaFicha>(std::move(lidas))) {}
    void Mudou(const Mudanca &) override { linhas.reset(); }

    std::shared_ptr<const LinhasDaFicha> linhas;
};

void GuardaLinhasCarregadas(FichaEmMontagem &montagem, LinhasDaFicha linhas) {
    SelecaoDosRegistros selecao;
    bool simples = true;
    for (const PapelChave papel : linhas.tabela->papeisFiltro) {
        selecao.porDeclaracao = selecao.porDeclaracao || papel == PapelChave::Declaracao;
        selecao.porFicha = selecao.porFicha || papel == PapelChave::Ficha;
        simples = simples && (papel == PapelChave::Declaracao || papel == PapelChave::Ficha);
    }
    auto carregadas = std::make_shared<LinhasCarregadas>(std::move(linhas));
    if (simples) {
        const std::shared_ptr<const LinhasDaFicha> &guardadas = carregadas->linhas;
        GuardaRegistrosDaFicha(
            guardadas->ficha, guardadas->tabela->tabela, selecao,
            std::shared_ptr<const std::vector<ValorSqlite>>(guardadas, &guardadas->valores),
            std::size_t(guardadas->tabela->colunas.size()));
    }
    montagem.LinhasLidas = std::move(carregadas);
}

// The value's kept rows, none after a write of their table.
std::shared_ptr<const LinhasDaFicha> LinhasCarregadasDe(const FichaEmMontagem &montagem) {
    return montagem.LinhasLidas ? montagem.LinhasLidas->linhas : nullptr;
}

bool PelaMascaraLimpa(const ColunaLinha &coluna, const MascaraLida &lida) {
    const QStringView m(coluna.mascaraExibicao);
    return (m.startsWith(u'@') && (m.startsWith(u"@@.@@@") || m.startsWith(u"@@/@@/"))) ||
           TemPorcento(lida);
}
bool PelaMascaraLimpa(const ColunaLinha &coluna) {
    return PelaMascaraLimpa(coluna, coluna.LidaExibicao());
}

SelecaoFicha Monta_Where_Ficha(const FichaEmMontagem &montagem, const QString &ficha) {
    const std::shared_ptr<const TabelaFicha> tabela =
        TabelaFichaDe(montagem.RegConfigFicha.No_Tabela);
    SelecaoFicha selecao;
    selecao.tabela = tabela->tabela;
    selecao.filtro = tabela->filtro;
    selecao.valores.reserve(tabela->papeisFiltro.size());
    for (const PapelChave papel : tabela->papeisFiltro) {
        switch (papel) {
        case PapelChave::Declaracao:
            selecao.valores.append(RegDeclaracao.In_Declaracao);
            break;
        case PapelChave::Ficha:
            selecao.valores.append(ficha);
            break;
        case PapelChave::Estabelecimento:
            selecao.valores.append(RegEstabelecimento.In_Seq_Estabelecimento);
            selecao.semRegistroPai = RegEstabelecimento.In_Seq_Estabelecimento == 0;
            break;
        default: // In_Seq_Empresa, the only other field of a filter
            selecao.valores.append(SeqEmpresaCorrente);
            selecao.semRegistroPai = SeqEmpresaCorrente == 0;
            break;
        }
    }
    return selecao;
}

} // namespace zovi
