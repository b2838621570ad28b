// Carried lines against the tree of sheets: in every profile that the tree's rules can produce,
// a carried line of a sheet in the tree whose source sheet is not there reads 0. Each such line
// is mended or listed, with its reason, in data/README.md; a listing that no profile needs any
// more is a fault too.
#include "montabase/fichas.h"
#include "montabase/linhasFichas.h"
#include "montabase/notacaoLinhas.h"
#include "montabase/referencias.h"

#include "shell/regrasPastas.h"
#include "store/declaracaoCorrente.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace zovi::montagem {

namespace {

using Conjuntos = std::set<QStringList>; // distinct sorted sheet sets
using Campo = CampoFixo<1> TypeDeclaracao::*;

// The characteristics the tree reads, in three groups of folders; each group's folders read
// only the shared characteristics and their own, so a profile is any choice of one sheet set
// from each group for the same shared characteristics.
struct Compartilhado {
    QString forma, qualificacao, entidade, situacao, exploracao, refis, isencao;
};

// The options that only add sheets of their own: all off, each one alone, all on.
template <typename Opcao> QList<QList<Opcao>> Combinacoes(const QList<Opcao> &opcoes) {
    QList<QList<Opcao>> combinacoes = {{}};
    for (const Opcao &o : opcoes)
        combinacoes.append({o});
    combinacoes.append(opcoes);
    return combinacoes;
}

TypeDeclaracao Base(const Compartilhado &c) {
    TypeDeclaracao d;
    d.In_Situacao_Declaracao = c.situacao;
    d.In_Evento = "0";
    d.Da_Periodo_Inicial = "0101";
    d.Da_Periodo_Final = "3112";
    d.In_Forma_Tributacao = c.forma;
    d.In_Forma_Apuracao = "2";
    d.In_Qualificacao_PJ = c.qualificacao;
    d.In_Tipo_Entidade_Imunes_Isentas = c.entidade;
    d.In_Lucro_Exploracao = c.exploracao;
    d.In_Refis = c.refis;
    d.In_Isencao_Reducao = c.isencao;
    d.In_Trimestres_Apuracao_IR_CSLL = "0000";
    d.In_Meses_Real = "000000000000";
    return d;
}

QStringList FichasDasPastas(const TypeDeclaracao &d, const QStringList &pastas) {
    QStringList fichas;
    for (const PastaRegra &p : PastasDaDeclaracao(d))
        if (pastas.contains(p.Legenda))
            for (const EntradaRegra &e : p.Entradas)
                if (!e.Ficha.isEmpty())
                    fichas.append(e.Ficha);
    fichas.sort();
    return fichas;
}

// The dialog offers rural activity to general companies on real profit and to forms 8 and 9.
QStringList Rural(const Compartilhado &c) {
    const bool real = (c.forma == "1" || c.forma == "4") && c.qualificacao == "1";
    return real || c.forma == "8" || c.forma == "9" ? QStringList{"0", "1"} : QStringList{"0"};
}

// IRPJ and CSLL: rural activity, inflationary profit, assessment, estimates.
Conjuntos GrupoIR(const Compartilhado &c) {
    Conjuntos conjuntos;
    for (const QString &rural : Rural(c))
        for (const char *inflacionario : {"0", "1"})
            for (const char *apuracao : {"1", "2", "3"})
                for (const char *trimestres : {"3333", "1111"})
                    for (const char *meses : {"000000000000", "111111111111"}) {
                        TypeDeclaracao d = Base(c);
                        d.In_AtivRural = rural;
                        d.In_Lucro_Inflacionario = inflacionario;
                        d.In_Forma_Apuracao = apuracao;
                        d.In_Trimestres_Apuracao_IR_CSLL = trimestres;
                        d.In_Meses_Real = meses;
                        conjuntos.insert(FichasDasPastas(d, {PastaIRPJ, PastaCSLL}));
                    }
    return conjuntos;
}

// PIS/Pasep and Cofins: the regime, the last month of the period and the products.
Conjuntos GrupoPisCofins(const Compartilhado &c) {
    static const QList<Campo> produtos = {
        &TypeDeclaracao::In_Combustiveis, &TypeDeclaracao::In_Produtos_Farmaceuticos,
        &TypeDeclaracao::In_Perfumaria,   &TypeDeclaracao::In_Maquinas_Agricolas,
        &TypeDeclaracao::In_Pneumaticos,  &TypeDeclaracao::In_AutoPecas,
        &TypeDeclaracao::In_Bebidas,      &TypeDeclaracao::In_Embalagens,
        &TypeDeclaracao::In_ZF_Manaus,    &TypeDeclaracao::In_Papel};
    Conjuntos conjuntos;
    for (const char *regime : {"0", "1", "2"})
        for (const char *fim : {"3101", "2802", "3004", "3105", "3112"})
            for (const QList<Campo> &marcados : Combinacoes(produtos)) {
                TypeDeclaracao d = Base(c);
                d.In_PisPasepCofinsRegimeCumulativo = regime;
                d.Da_Periodo_Final = fim;
                for (const Campo campo : marcados)
                    d.*campo = "1";
                conjuntos.insert(FichasDasPastas(d, {PastaPisCofins}));
            }
    return conjuntos;
}

// The other folders: their options.
Conjuntos GrupoDemais(const Compartilhado &c) {
    static const QList<Campo> opcoes = {&TypeDeclaracao::In_FinorFinamFunres,
                                        &TypeDeclaracao::In_Oper_Exterior,
                                        &TypeDeclaracao::In_Lucro_Exterior,
                                        &TypeDeclaracao::In_Ativo_Exterior,
                                        &TypeDeclaracao::In_Fundos_Clubes,
                                        &TypeDeclaracao::In_Paes,
                                        &TypeDeclaracao::In_RET,
                                        &TypeDeclaracao::In_IPI};
    Conjuntos conjuntos;
    for (const char *vinculada : {"0", "1"})
        for (const char *evento : {"0", "2"})
            for (const QList<Campo> &marcados : Combinacoes(opcoes)) {
                TypeDeclaracao d = Base(c);
                d.In_Oper_Exterior_Pessoa = vinculada;
                d.In_Evento = evento;
                for (const Campo campo : marcados)
                    d.*campo = "1";
                conjuntos.insert(
                    FichasDasPastas(d, {PastaCadastro, PastaRET, PastaIPI, PastaInformacoes}));
            }
    return conjuntos;
}

// The qualifications that the new-declaration dialog offers: financial institutions and
// insurers (2, 3) are taxed on real or arbitrated profit only (forms 1, 3, 4), outside Refis;
// immune and exempt entities (6, 7) have a kind of entity instead.
QStringList Qualificacoes(const QString &forma, const QString &refis) {
    if (forma == "6" || forma == "7")
        return {"0"};
    if (refis == "0" && (forma == "1" || forma == "3" || forma == "4"))
        return {"1", "2", "3", "4"};
    return {"1", "4"};
}

QList<Compartilhado> Compartilhados() {
    QList<Compartilhado> lista;
    for (int f = 0; f <= 9; ++f) {
        const QString forma = QString::number(f);
        const QStringList entidades =
            forma == "6" || forma == "7" ? QStringList{"01", "06", "11", "12"} : QStringList{"00"};
        for (const QString refis : {"0", "1"})
            for (const QString &q : Qualificacoes(forma, refis))
                for (const QString &e : entidades)
                    for (const char *situacao : {"0", "1"})
                        for (const char *exploracao : {"0", "1"})
                            for (const char *isencao : {"0", "1"})
                                lista.append({forma, q, e, situacao, exploracao, refis, isencao});
    }
    return lista;
}

QString Descreve(const Compartilhado &c) {
    return QString("forma %1, qualificação %2, entidade %3, situação %4, exploração %5, Refis "
                   "%6, isenção %7")
        .arg(c.forma, c.qualificacao, c.entidade, c.situacao, c.exploracao, c.refis, c.isencao);
}

// The sets are sorted.
bool Contem(const QStringList &conjunto, const QString &ficha) {
    return std::binary_search(conjunto.begin(), conjunto.end(), ficha);
}

bool Nenhuma(const QStringList &conjunto, const QStringList &fontes) {
    for (const QString &f : fontes)
        if (Contem(conjunto, f))
            return false;
    return true;
}

// The carried cells of one sheet that read one group of sources.
struct Transportadas {
    QString ficha;
    QStringList fontes;
    QList<QPair<const LinhaFicha *, int>> linhas; // line and value column
};

// Whether some profile of the groups' sets has the sheet and none of the sources: one group
// gives the sheet without the sources, and every other one some set without them.
bool FaltaFonte(const QList<const Conjuntos *> &grupos, const Transportadas &t) {
    for (int g = 0; g < grupos.size(); ++g) {
        bool comFicha = false;
        for (const QStringList &s : *grupos[g])
            comFicha = comFicha || (Contem(s, t.ficha) && Nenhuma(s, t.fontes));
        if (!comFicha)
            continue;
        bool falta = true;
        for (int h = 0; h < grupos.size() && falta; ++h) {
            if (h == g)
                continue;
            bool semFontes = false;
            for (const QStringList &s : *grupos[h])
                semFontes = semFontes || Nenhuma(s, t.fontes);
            falta = semFontes;
        }
        if (falta)
            return true;
    }
    return false;
}

// A listing of data/README.md: "- `17R 1,5-15 <- 09AR`: reason".
struct Listada {
    QString ficha, itens, fontes, origem;
    bool usada = false;
};

QList<Listada> LeListadas(const ContextoMontagem &ctx) {
    const QString caminho = QDir(ctx.opcoes.pastaDados).filePath("README.md");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroDados(caminho, 0, "não foi possível ler o arquivo");
    static const QRegularExpression forma("^- `(\\S+) (\\S+) <- (\\S+)`: (.*)$");
    QList<Listada> listadas;
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n');
    for (int i = 0; i < linhas.size(); ++i) {
        const auto m = forma.match(linhas[i].trimmed());
        if (!m.hasMatch())
            continue;
        const QString origem = QString("%1:%2").arg(caminho).arg(i + 1);
        if (m.captured(4).trimmed().size() < 10)
            throw ErroDados(origem + ": linha transportada listada sem o motivo");
        listadas.append({m.captured(1), m.captured(2), m.captured(3), origem});
    }
    return listadas;
}

void ValidaPerfisFichas(const ContextoMontagem &ctx) {
    const RegrasCodificadas regras(ctx);
    const auto fichas = LeLinhasFichas(ctx);
    std::map<QString, Transportadas> transportadas;
    for (const auto &linhas : fichas)
        for (const LinhaFicha &l : linhas)
            for (int n = 0; n < MaxColunasValor; ++n) {
                if (l.transporte[n].isEmpty())
                    continue;
                const TransporteAnalisado t = AnalisaTransporte(l.transporte[n]);
                if (!t.erro.isEmpty())
                    continue; // the transports' own check reports it
                const QList<QStringList> grupos = t.codificado
                                                      ? regras.FichasLidas(t.ficha, l.item, n + 1)
                                                      : QList<QStringList>{{t.ficha}};
                for (const QStringList &fontes : grupos) {
                    for (const QString &fonte : fontes)
                        if (!ProcuraFicha(fonte))
                            throw ErroDados(l.Local() + ": o transporte " + l.transporte[n] +
                                            " lê a ficha inexistente " + fonte);
                    Transportadas &lidas = transportadas[l.ficha + '<' + fontes.join('|')];
                    lidas.ficha = l.ficha;
                    lidas.fontes = fontes;
                    lidas.linhas.append({&l, n + 1});
                }
            }

    // Each group's sheet sets, by the shared characteristics it reads.
    std::map<QString, Conjuntos> ir, pis, demais;
    const auto conjuntos = [](std::map<QString, Conjuntos> &guardados, const QString &chave,
                              const std::function<Conjuntos()> &calcula) -> const Conjuntos * {
        auto it = guardados.find(chave);
        if (it == guardados.end())
            it = guardados.emplace(chave, calcula()).first;
        return &it->second;
    };
    QList<Listada> listadas = LeListadas(ctx);
    std::set<QList<const Conjuntos *>> vistos;
    for (const Compartilhado &c : Compartilhados()) {
        const QList<const Conjuntos *> grupos = {
            conjuntos(ir, c.forma + c.qualificacao + c.exploracao + c.refis + c.isencao,
                      [&] { return GrupoIR(c); }),
            conjuntos(pis, c.forma + c.qualificacao + c.entidade + c.situacao,
                      [&] { return GrupoPisCofins(c); }),
            conjuntos(demais, Descreve(c), [&] { return GrupoDemais(c); })};
        if (!vistos.insert(grupos).second)
            continue;
        for (const auto &[chave, t] : transportadas) {
            if (!FaltaFonte(grupos, t))
                continue;
            for (const auto &[linha, coluna] : t.linhas) {
                bool listada = false;
                for (Listada &l : listadas)
                    if (l.ficha == t.ficha && ItemNaLista(l.itens, linha->item) &&
                        l.fontes == t.fontes.join('|'))
                        l.usada = listada = true;
                if (!listada)
                    throw ErroDados(
                        linha->Local() +
                        QString(" coluna %1: transportada de %2, ausente da árvore de fichas "
                                "(%3) em que a ficha está; corrija o transporte ou liste-o, com "
                                "o motivo, em data/README.md")
                            .arg(coluna)
                            .arg(t.fontes.join('|'), Descreve(c)));
            }
        }
    }
    for (const Listada &l : listadas)
        if (!l.usada)
            throw ErroDados(l.origem + ": nenhum perfil da árvore de fichas tem a ficha " +
                            l.ficha + " sem " + l.fontes + " nos itens " + l.itens);
}

RegistroValidacao perfis("linhas transportadas nos perfis da árvore de fichas", ValidaPerfisFichas);

} // namespace

} // namespace zovi::montagem
