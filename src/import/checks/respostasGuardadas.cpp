#include "import/checks/respostasGuardadas.h"

#include "store/avisosMudanca.h"
#include "store/consulta.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zovi {

namespace {

// Where the compared columns stand in a row. A position found is kept while the row's column
// there bears the name: the store tells names apart without regard to case, so no other column
// can, and the rows the import adds to a table mostly share its columns.
class PosicoesColunas {
public:
    // The positions of the names given (for the row's columns) in the row.
    template <class Nomes> const qsizetype *Da(const RegistroTabela &linha, Nomes nomes) {
        bool valem = !posicoes.isEmpty() && linha.colunas;
        qsizetype i = 0;
        nomes([&](const auto &nome) {
            if (!valem)
                return;
            const qsizetype p = posicoes[i++];
            valem = p >= 0 && p < linha.colunas->size() &&
                    MesmoNomeColuna((*linha.colunas)[p].nome, nome);
        });
        if (!valem) {
            posicoes.clear();
            nomes([&](const auto &nome) { posicoes.append(linha.Posicao(nome)); });
        }
        return posicoes.constData();
    }

private:
    QVarLengthArray<qsizetype, 4> posicoes;
};

struct RespostaNegativa {
    QList<ValorComparado> comparados;
    PosicoesColunas posicoes;
};

bool Guardando = false;

// A value the store holds, or binds, as a text: a null QString is a Null there.
bool Texto(const QVariant &v) {
    return v.typeId() == QMetaType::QString && !v.isNull() && !v.value<QString>().isNull();
}

bool Inteiro(const QVariant &v) {
    return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
}

// The value of an Inteiro.
qlonglong ComoInteiro(const QVariant &v) {
    return v.typeId() == QMetaType::Int ? v.value<int>() : v.value<qlonglong>();
}

// A question's key: the place of its text among the table's (see RespostasTabela) and its
// values. Two values are the same when of the same type and both Null (a null text too), or
// the same text, integer, or (any other type) text of it.
struct ChavePergunta {
    qsizetype lugar = 0;
    QVariantList valores;
};

bool NuloNaChave(const QVariant &v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && !Texto(v));
}

bool MesmoValorNaChave(const QVariant &a, const QVariant &b) {
    if (a.typeId() != b.typeId())
        return false;
    const bool nulo = NuloNaChave(a);
    if (nulo || NuloNaChave(b))
        return nulo == NuloNaChave(b);
    if (a.typeId() == QMetaType::QString)
        return a.value<QString>() == b.value<QString>();
    if (Inteiro(a))
        return ComoInteiro(a) == ComoInteiro(b);
    return a.toString() == b.toString();
}

bool operator==(const ChavePergunta &a, const ChavePergunta &b) {
    if (a.lugar != b.lugar || a.valores.size() != b.valores.size())
        return false;
    for (qsizetype i = 0; i < a.valores.size(); ++i)
        if (!MesmoValorNaChave(a.valores[i], b.valores[i]))
            return false;
    return true;
}

size_t qHash(const ChavePergunta &chave, size_t semente = 0) {
    size_t h = qHashMulti(semente, chave.lugar);
    for (const QVariant &v : chave.valores) {
        if (NuloNaChave(v))
            h = qHashMulti(h, v.typeId(), -1);
        else if (v.typeId() == QMetaType::QString)
            h = qHashMulti(h, v.typeId(), v.value<QString>());
        else if (Inteiro(v))
            h = qHashMulti(h, v.typeId(), ComoInteiro(v));
        else
            h = qHashMulti(h, v.typeId(), v.toString());
    }
    return h;
}

struct HashChave {
    size_t operator()(const ChavePergunta &chave) const noexcept { return qHash(chave); }
};
template <class Valor> using PorChave = std::unordered_map<ChavePergunta, Valor, HashChave>;

enum class Igualdade { Igual, Diferente, Incerta };

// Whether the row's value (as written) at position p equals the compared one: certain for two
// texts, or two integers; any other value (Null, left to the column's default; a column the row
// lacks; a number against a text) is uncertain.
Igualdade Compara(const RegistroTabela &linha, qsizetype p, const ValorComparado &c) {
    if (p < 0 || p >= linha.valores.size())
        return Igualdade::Incerta;
    const QVariant &valor = linha.valores[p];
    // The texts and numbers compared where they stand.
    if (Texto(valor) && Texto(c.valor))
        return valor.value<QString>() == c.valor.value<QString>() ? Igualdade::Igual
                                                                  : Igualdade::Diferente;
    if (Inteiro(valor) && Inteiro(c.valor))
        return ComoInteiro(valor) == ComoInteiro(c.valor) ? Igualdade::Igual : Igualdade::Diferente;
    return Igualdade::Incerta;
}

// The names of the compared columns, for PosicoesColunas.
auto NomesComparados(const QList<ValorComparado> &comparados) {
    return [&](const auto &acrescenta) {
        for (const ValorComparado &c : comparados)
            acrescenta(QLatin1StringView(c.coluna));
    };
}

// The texts of one column in the rows of a group (the rows whose condition columns hold the
// condition values), as the store gave them and as the import added rows since.
struct GrupoGuardado {
    QList<ValorComparado> condicoes;
    QString coluna;
    QSet<QString> textos;
    // Of the condition columns, then of the column.
    PosicoesColunas posicoes;
};
// What is kept of one table: the "no" answers and the groups, by the question's text and values.
// Every row the import adds walks both: they are kept in node maps, whose walk visits only what
// they hold.
struct RespostasTabela {
    QString tabela;
    PorChave<RespostaNegativa> negativas;
    PorChave<GrupoGuardado> grupos;
    std::unordered_set<ChavePergunta, HashChave> positivas;
    // The texts of the questions asked about the table: the answers are kept by a text's place
    // here (a table is asked a few texts, compared faster than a long key is hashed).
    QList<QString> textos;

    qsizetype Lugar(const QString &texto) {
        for (qsizetype i = 0; i < textos.size(); ++i)
            if (textos[i] == texto)
                return i;
        textos.append(texto);
        return textos.size() - 1;
    }
};
// The few tables asked about, found by name whatever its case.
QList<RespostasTabela> Respostas;
// Where the table asked for last stood (a name matches one table at most).
qsizetype UltimaAchada = 0;

void EsqueceRespostas(const QString &tabela);

// What the store's notice drops of the answers: a table's when it is written (but under an
// EscritaAnotada: a row AnotaLinhaImportada tells, or a column no question reads), every one when
// the connection changes (a record's step undone among them), then when next asked for.
class AvisosRespostas final : public OuvinteMudancas {
public:
    void Mudou(const Mudanca &mudanca) override {
        if (mudanca.alcance == Mudanca::Alcance::Conexao)
            descartadas = true;
        else if (mudanca.tabela != anotada)
            EsqueceRespostas(mudanca.tabela);
    }
    // Whether the answers were dropped with the connection since last asked.
    bool Descartadas() { return std::exchange(descartadas, false); }

    QString anotada; // upper case, while an EscritaAnotada lives

private:
    bool descartadas = false;
};
AvisosRespostas Avisos;

RespostasTabela *Achada(const QString &tabela) {
    if (Avisos.Descartadas())
        Respostas.clear();
    // Asked for every row the import adds: mostly the table of the question before, by the same
    // name; otherwise table names compared as the store's names are.
    if (UltimaAchada < Respostas.size() && Respostas[UltimaAchada].tabela == tabela)
        return &Respostas[UltimaAchada];
    for (qsizetype i = 0; i < Respostas.size(); ++i)
        if (MesmoNomeColuna(Respostas[i].tabela, tabela)) {
            UltimaAchada = i;
            return &Respostas[i];
        }
    return nullptr;
}

RespostasTabela &DaTabela(const QString &tabela) {
    if (RespostasTabela *r = Achada(tabela))
        return *r;
    Respostas.append({tabela, {}, {}, {}, {}});
    return Respostas.last();
}

QVariantList ValoresDe(const QList<ValorComparado> &condicoes) {
    QVariantList valores;
    valores.reserve(condicoes.size() + 1);
    for (const ValorComparado &c : condicoes)
        valores.append(c.valor);
    return valores;
}

// Reads the group's texts (a Null matches none); nullopt when a value of the column is neither
// Null nor a text.
std::optional<QSet<QString>> LeTextos(const QString &sqlGrupo, const QVariantList &valores) {
    QSet<QString> textos;
    bool textuais = true;
    PercorreConsulta(sqlGrupo, valores, [&](const LinhaConsulta &q) {
        const QVariant v = q.value(0);
        if (Texto(v))
            textos.insert(v.toString());
        else if (!v.isNull() && v.typeId() != QMetaType::QString)
            textuais = false;
    });
    return textuais ? std::make_optional(textos) : std::nullopt;
}

} // namespace

namespace {
// A "no" is kept only with the compared columns.
bool Guardada(const QString &tabela, const QString &sql, const QVariantList &valores,
              const QList<ValorComparado> *comparados) {
    // A kept answer was asked of the table as it stands (a change of the connection drops it).
    const auto pergunta = [&] {
        NomeTabela(tabela);
        return ValorUnico(sql, valores).isValid();
    };
    if (!Guardando)
        return pergunta();
    RespostasTabela &daTabela = DaTabela(tabela);
    const ChavePergunta chave{daTabela.Lugar(sql), valores};
    if (daTabela.positivas.find(chave) != daTabela.positivas.end())
        return true;
    if (daTabela.negativas.find(chave) != daTabela.negativas.end())
        return false;
    const bool existe = pergunta();
    if (existe)
        daTabela.positivas.insert(chave);
    else if (comparados)
        daTabela.negativas.insert_or_assign(chave, RespostaNegativa{*comparados, {}});
    return existe;
}
} // namespace

bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores,
                         const QList<ValorComparado> &comparados) {
    return Guardada(tabela, sql, valores, &comparados);
}

bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores) {
    return Guardada(tabela, sql, valores, nullptr);
}

bool ExisteValorGuardado(const QString &tabela, const QString &sqlGrupo,
                         const QList<ValorComparado> &condicoes, const QString &sqlPergunta,
                         const ValorComparado &procurado) {
    QVariantList valores = ValoresDe(condicoes);
    const auto pergunta = [&] {
        valores.append(procurado.valor);
        return ValorUnico(sqlPergunta, valores).isValid();
    };
    if (!Guardando || !Texto(procurado.valor))
        return pergunta();
    RespostasTabela &respostas = DaTabela(tabela);
    auto &daTabela = respostas.grupos;
    const ChavePergunta chave{respostas.Lugar(sqlGrupo), valores};
    auto grupo = daTabela.find(chave);
    if (grupo == daTabela.end()) {
        std::optional<QSet<QString>> textos = LeTextos(sqlGrupo, valores);
        if (!textos)
            return pergunta();
        grupo =
            daTabela
                .insert_or_assign(
                    chave,
                    GrupoGuardado{condicoes, QString::fromLatin1(procurado.coluna), *textos, {}})
                .first;
    }
    return grupo->second.textos.contains(procurado.valor.toString());
}

void AnotaLinhaImportada(const QString &tabela, const RegistroTabela &linha) {
    RespostasTabela *daTabela = Achada(tabela);
    if (!daTabela)
        return;
    // Whether the row may turn the "no": it may hold every compared value.
    const auto vira = [&](RespostaNegativa &negativa) {
        const QList<ValorComparado> &comparados = negativa.comparados;
        const qsizetype *posicoes = negativa.posicoes.Da(linha, NomesComparados(comparados));
        for (qsizetype i = 0; i < comparados.size(); ++i)
            if (Compara(linha, posicoes[i], comparados[i]) == Igualdade::Diferente)
                return false;
        return true;
    };
    auto &negativas = daTabela->negativas;
    for (auto it = negativas.begin(); it != negativas.end();)
        it = vira(it->second) ? negativas.erase(it) : std::next(it);
    // Whether the group is left to the store after the row; a row of the group adds its text.
    const auto deixa = [&](GrupoGuardado &grupo) {
        const QList<ValorComparado> &condicoes = grupo.condicoes;
        const qsizetype *posicoes = grupo.posicoes.Da(linha, [&](const auto &acrescenta) {
            NomesComparados(condicoes)(acrescenta);
            acrescenta(grupo.coluna);
        });
        bool membro = true;
        for (qsizetype i = 0; i < condicoes.size(); ++i) {
            const Igualdade igualdade = Compara(linha, posicoes[i], condicoes[i]);
            if (igualdade == Igualdade::Diferente)
                return false;
            membro = membro && igualdade == Igualdade::Igual;
        }
        // One that may belong, or a value not known as a text, leaves the group to the store.
        const QVariant valor = linha.valores.value(posicoes[condicoes.size()]);
        if (!membro || !Texto(valor))
            return true;
        grupo.textos.insert(valor.toString());
        return false;
    };
    auto &grupos = daTabela->grupos;
    for (auto it = grupos.begin(); it != grupos.end();)
        it = deixa(it->second) ? grupos.erase(it) : std::next(it);
}

namespace {
void EsqueceRespostas(const QString &tabela) {
    if (tabela.isEmpty())
        Respostas.clear();
    else if (RespostasTabela *daTabela = Achada(tabela))
        Respostas.removeAt(daTabela - Respostas.data());
}
} // namespace

EscritaAnotada::EscritaAnotada(const QString &tabela) {
    Avisos.anotada = tabela;
}

EscritaAnotada::~EscritaAnotada() {
    Avisos.anotada.clear();
}

LeituraComRespostasGuardadas::LeituraComRespostasGuardadas() {
    EsqueceRespostas({});
    Guardando = true;
}

LeituraComRespostasGuardadas::~LeituraComRespostasGuardadas() {
    Guardando = false;
    EsqueceRespostas({});
}

} // namespace zovi
