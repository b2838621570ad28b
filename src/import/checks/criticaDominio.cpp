#include "import/checks/criticaDominio.h"

#include "fileformat/leiauteFichas.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/mensagens.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace zovi {

namespace {

// A value of the domain, or a text that is no number: the rule then refuses it.
std::optional<qint64> Numero(const QString &texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool Vazio(const QString &t) {
    return t.trimmed().isEmpty();
}
int Tamanho(const QString &t) {
    return int(t.trimmed().size());
}
bool Digitos(const QString &t) {
    return TipoCaracteres(t.trimmed()) == ClasseCaracteres::Digitos;
}
// A substring test: an empty text or a blank is in "0 1 2".
bool NaLista(const QString &t, const char *lista) {
    return QString::fromLatin1(lista).contains(t);
}
bool Zeros(const QString &t) {
    const QString s = t.trimmed();
    return !s.isEmpty() && s.count('0') == s.size();
}
bool ComAno(const QString &t) {
    return ValidaData(t.left(4) + AnoDaDeclaracao());
}
// Hundredths of a percentage: three digits of integer part, two of decimals.
std::optional<qint64> Percentual(const QString &t) {
    if (TipoCaracteres(t.left(5)) != ClasseCaracteres::Digitos || t.size() < 5)
        return std::nullopt;
    return t.left(5).toLongLong();
}
bool EntreZeroECem(const QString &t) {
    const auto p = Percentual(t);
    return p && *p > 0 && *p <= 10000;
}

// A code-table lookup with the value bound; copia names the column copied into the target row,
// expressao, when given, stands for the column in the comparison. The table's name in upper case
// and the start of its answers' keys are made with it.
struct Consulta {
    Consulta(const char *tabela, const char *coluna, const char *copia = nullptr,
             const char *expressao = nullptr)
        : tabela(tabela), coluna(coluna), copia(copia), expressao(expressao),
          maiuscula(QString::fromLatin1(tabela).toUpper()),
          prefixo(QString::fromLatin1(coluna) + u'|' + QString::fromLatin1(copia ? copia : "") +
                  u'|' + QString::fromLatin1(expressao ? expressao : "") + u'|'),
          colunaCopiada(QString::fromLatin1(copia ? copia : "")) {}
    const char *tabela;
    const char *coluna;
    const char *copia;
    const char *expressao;
    QString maiuscula;     // the table, as the store's notice names it
    QString prefixo;       // the columns compared and copied, before the value in a key
    QString colunaCopiada; // copia as a text
};

// The answers of the code-table lookups, by table (upper case), then by lookup and value:
// whether the value was found, and the copied column's value. The store's notice of a write to
// the table, or to the connection, drops them.
struct RespostaTabela {
    bool achado = false;
    QVariant copia;
};
GuardadosPorTabela<QHash<QString, RespostaTabela>> RespostasTabelas;

const RespostaTabela &Responde(const Consulta &c, const QString &valor,
                               const std::function<RespostaTabela()> &busca) {
    // The lookup's key among its table's answers: the columns compared and copied, then the value.
    const QString chave = c.prefixo + valor;
    const QHash<QString, RespostaTabela> &daTabela = RespostasTabelas.Itens()[c.maiuscula];
    const auto it = daTabela.constFind(chave);
    if (it != daTabela.constEnd())
        return *it;
    RespostaTabela resposta = busca();
    // The lookup may be the first statement on another opening of the database, whose notice
    // drops every answer: the table's are found again.
    return *RespostasTabelas.Itens()[c.maiuscula].insert(chave, std::move(resposta));
}

bool Procura(const Consulta &c, const QString &valor, RegistroTabela *destino = nullptr) {
    const RespostaTabela &resposta = Responde(c, valor, [&] {
        const QString campo =
            c.expressao ? QString::fromLatin1(c.expressao) : NomeColuna(c.tabela, c.coluna);
        const QString selecao = c.copia ? NomeColuna(c.tabela, c.copia) : QString("1");
        RespostaTabela r;
        PercorreConsulta("SELECT " + selecao + " FROM " + NomeTabela(c.tabela) + " WHERE " + campo +
                             " = ? COLLATE NOCASE LIMIT 1",
                         {valor}, [&](const LinhaConsulta &q) {
                             r.achado = true;
                             if (c.copia)
                                 r.copia = q.value(0);
                         });
        return r;
    });
    if (resposta.achado && c.copia && destino)
        DefineValorColuna(*destino, c.colunaCopiada, resposta.copia);
    return resposta.achado;
}

const Consulta NaturezaJuridica{"CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica"};
const Consulta Atividade{"CB_ATIVIDADE_ECONOMICA", "Co_Atividade"};
const Consulta UF{"CB_UF", "Co_UF"};
const Consulta Municipio{"CB_MUNICIPIO", "Co_Municipio"};
const Consulta TipoEstabelecimento{"CB_TIPO_ESTABELECIMENTO", "Co_Tipo_Estabelecimento"};
// A product code's first six characters (its prefix).
const Consulta PrefixoProduto{"CB_PRODUTOS_NCM", "CO_NBM", nullptr, "substr(CO_NBM, 1, 6)"};
const Consulta Unidade{"CB_UNIDADE_MEDIDA", "CO_UNIDADE_MEDIDA", "No_Unidade_Medida"};
const Consulta NaturezaOperacao{"CB_CNC", "CO_NATUREZA_CNC"};
const Consulta MoedaConsulta{"CB_MOEDA", "CO_MOEDA", "No_Moeda"};
const Consulta Pais{"CB_PAIS", "CO_PAIS"};
const Consulta PaisNumero{"CB_PAIS", "CO_PAIS", "Co_pais_N"};
const Consulta PaisNome{"CB_PAIS", "CO_PAIS", "No_PAIS"};
const Consulta QualificacaoSocio{"CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio"};
const Consulta QualificacaoRepresentante{"CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre"};
const Consulta TipoBem{"CB_TIPO_BEM", "Co_TIPO_BEM"};
const Consulta Receita{"CB_RECEITA_IRRF", "Co_Receita"};

bool ProcuraProduto(const QString &t) {
    const QString prefixo = t.left(6);
    // A prefix without letters can only match codes that begin with it byte for byte: those are
    // found through the key's index instead of reading the whole table. Glob's own characters
    // would change the pattern, so a prefix holding one is looked for the long way.
    static const QRegularExpression semLetras("^[^A-Za-z*?\\[\\]]*$");
    if (!semLetras.match(prefixo).hasMatch())
        return Procura(PrefixoProduto, prefixo);
    return Responde(PrefixoProduto, prefixo,
                    [&] {
                        return RespostaTabela{
                            ValorUnico("SELECT 1 FROM CB_PRODUTOS_NCM WHERE CO_NBM GLOB ? AND "
                                       "substr(CO_NBM, 1, 6) = ? COLLATE NOCASE LIMIT 1",
                                       {prefixo + "*", prefixo})
                                .isValid(),
                            {}};
                    })
        .achado;
}

struct Campo {
    const QString &ficha;
    const QString &t;
    RegistroTabela &destino;
};

// One rule: the sheet (two digits, or a whole variant code), the layout orders it covers and
// the test that refuses the value.
struct RegraDominio {
    QString ficha;
    int de;
    int ate;
    std::function<bool(const Campo &)> recusa;
};

bool SituacaoEspecial() {
    return RegDeclaracao.In_Situacao_Declaracao == "1";
}

// The exchange-operation nature and the currency of an operation of sheets 39 and 41.
bool RecusaNaturezaOperacao(const Campo &c) {
    if (Vazio(c.t))
        return true;
    if (c.t.trimmed() == "00000" || SituacaoEspecial())
        return false;
    return !Procura(NaturezaOperacao, c.t);
}
bool RecusaMoeda(const Campo &c) {
    if (Vazio(c.t))
        return true;
    if (c.t.trimmed() == "000")
        return false;
    return !Procura(MoedaConsulta, c.t, &c.destino);
}

const QList<RegraDominio> &RegrasDominio() {
    static const QList<RegraDominio> regras = {
        {"02", 7, 7, [](const Campo &c) { return Tamanho(c.t) < 3 || Digitos(c.t); }},
        {"02", 8, 8,
         [](const Campo &c) {
             return Vazio(c.t) || Zeros(c.t) || !Procura(NaturezaJuridica, c.t);
         }},
        {"02", 9, 9,
         [](const Campo &c) { return Vazio(c.t) || Zeros(c.t) || !Procura(Atividade, c.t); }},
        {"02", 10, 10, [](const Campo &c) { return Vazio(c.t); }},
        {"02", 14, 14, [](const Campo &c) { return Vazio(c.t) || !Procura(UF, c.t); }},
        {"02", 15, 15,
         [](const Campo &c) {
             return Tamanho(c.t) != 4 || !Digitos(c.t) || !Procura(Municipio, c.t);
         }},
        {"02", 16, 16, [](const Campo &c) { return Tamanho(c.t) != 8 || !Digitos(c.t); }},
        {"02", 17, 21, [](const Campo &c) { return !Vazio(c.t) && !Digitos(c.t); }},
        {"02", 22, 22, [](const Campo &c) { return !Vazio(c.t) && !Procura(UF, c.t); }},
        {"02", 23, 23, [](const Campo &c) { return !Vazio(c.t) && Tamanho(c.t) != 8; }},
        {"03", 7, 7, [](const Campo &c) { return Vazio(c.t); }},
        {"03", 15, 15, [](const Campo &c) { return Vazio(c.t); }},
        {"03", 8, 8, [](const Campo &c) { return Vazio(c.t) || !ValidaCPF(c.t); }},
        {"03", 16, 16, [](const Campo &c) { return Vazio(c.t) || !ValidaCPF(c.t); }},
        {"03", 9, 13, [](const Campo &c) { return !Vazio(c.t) && !Digitos(c.t); }},
        {"03", 18, 18, [](const Campo &c) { return !Vazio(c.t) && !Procura(UF, c.t); }},
        {"11", 8, 8, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"16", 8, 8, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"19", 8, 8, [](const Campo &c) { return Numero(c.t).value_or(0) == 0; }},
        {"19", 9, 11, [](const Campo &c) { return !NaLista(c.t, "10"); }},
        // A plan without a sponsor has its CNPJ written as zeros.
        {"19", 12, 12,
         [](const Campo &c) { return !Vazio(c.t) && !Zeros(c.t) && !ValidaCNPJ(c.t); }},
        {"28", 7, 7,
         [](const Campo &c) { return !ValidaCNPJ(RegDeclaracao.Nu_CNPJ.texto().left(8) + c.t); }},
        {"28", 8, 8, [](const Campo &c) { return !Procura(TipoEstabelecimento, c.t); }},
        {"28", 9, 9, [](const Campo &c) { return !Procura(Atividade, c.t); }},
        {"28", 10, 11, [](const Campo &c) { return !NaLista(c.t, "0 1 2"); }},
        {"28", 12, 12, [](const Campo &c) { return Vazio(c.t) || c.t == "0000" || !ComAno(c.t); }},
        {"28", 13, 13,
         [](const Campo &c) {
             if (Vazio(c.t) || c.t == "0000" || !ComAno(c.t))
                 return true;
             const QString ano = AnoDaDeclaracao();
             const QString inicio = c.destino.Valor("Da_Periodo_Inicial").toString().left(4);
             return ComparaDatas(inicio + ano, c.t.left(4) + ano, 8, 0) == 1;
         }},
        {"32", 8, 8,
         [](const Campo &c) {
             return Vazio(c.t) || (!Zeros(c.t) && !ValidaCPF_CNPJ(c.t.trimmed()).value_or(false));
         }},
        {"34", 8, 8,
         [](const Campo &c) {
             return Vazio(c.t) || (!Zeros(c.t) && !ValidaCPF_CNPJ(c.t.trimmed()).value_or(false));
         }},
        {"32", 10, 10, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"34", 10, 10, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"33", 8, 8,
         [](const Campo &c) {
             return !Vazio(c.t) && !SituacaoEspecial() &&
                    (Tamanho(c.t) != 8 || !ProcuraProduto(c.t));
         }},
        {"35", 8, 8,
         [](const Campo &c) {
             return !Vazio(c.t) && !SituacaoEspecial() &&
                    (Tamanho(c.t) != 8 || !ProcuraProduto(c.t));
         }},
        {"33", 10, 10, [](const Campo &c) { return Vazio(c.t); }},
        {"35", 10, 10, [](const Campo &c) { return Vazio(c.t); }},
        {"33", 12, 12, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"35", 12, 12, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"37", 7, 8,
         [](const Campo &c) { return Vazio(c.t) || !NaLista(c.t, "0 1 2 3 4 5 6 7 8"); }},
        {"37", 10, 11,
         [](const Campo &c) { return c.t.trimmed() != "00000000" && !ValidaData(c.t.trimmed()); }},
        {"38", 8, 8,
         [](const Campo &c) {
             const auto v = Numero(c.t);
             if (!v)
                 return true;
             return (c.ficha.toUpper() == "38B" && *v != 0) || (*v != 0 && *v != 1);
         }},
        {"39", 7, 7, [](const Campo &c) { return !NaLista(c.t, "1 2 3 4 5"); }},
        {"39", 10, 10,
         [](const Campo &c) {
             if (Tamanho(c.t) != 8)
                 return true;
             // Zeros: an operation without goods, whose type the cross checks judge.
             if (c.t.trimmed() == "00000000")
                 return false;
             return !ProcuraProduto(c.t);
         }},
        {"39", 12, 12,
         [](const Campo &c) { return !Vazio(c.t) && !Procura(Unidade, c.t, &c.destino); }},
        {"39", 13, 13, [](const Campo &c) { return !Vazio(c.t) && c.t != "0" && c.t != "1"; }},
        {"39", 14, 14, [](const Campo &c) { return !NaLista(c.t, "0 1 2 3 4"); }},
        {"39", 21, 21, RecusaNaturezaOperacao},
        {"39", 22, 22, RecusaMoeda},
        {"40", 8, 8,
         [](const Campo &c) { return !Vazio(c.t) && !Procura(PaisNumero, c.t, &c.destino); }},
        {"42", 8, 8,
         [](const Campo &c) { return !Vazio(c.t) && !Procura(PaisNumero, c.t, &c.destino); }},
        {"40", 10, 10, [](const Campo &c) { return !NaLista(c.t, "1 2 3"); }},
        {"42", 10, 10, [](const Campo &c) { return !NaLista(c.t, "1 2 3"); }},
        {"41", 7, 7, [](const Campo &c) { return !NaLista(c.t, "1 2 3 4 5"); }},
        {"41", 10, 10,
         [](const Campo &c) {
             if (Tamanho(c.t) < 8)
                 return true;
             // Zeros: an operation without goods, whose type the cross checks judge.
             if (c.t.trimmed() == "00000000")
                 return false;
             return !ProcuraProduto(c.t);
         }},
        {"41", 12, 12,
         [](const Campo &c) { return !Vazio(c.t) && !Procura(Unidade, c.t, &c.destino); }},
        {"41", 14, 14, [](const Campo &c) { return !NaLista(c.t, "0 1 2 3 4"); }},
        {"41", 21, 21, RecusaNaturezaOperacao},
        {"41", 22, 22, RecusaMoeda},
        {"43", 7, 7, [](const Campo &c) { return Vazio(c.t); }},
        {"43", 8, 8, [](const Campo &c) { return !NaLista(c.t, "1 2 3 4"); }},
        {"43", 9, 9,
         [](const Campo &c) { return Vazio(c.t) || !Procura(PaisNome, c.t, &c.destino); }},
        {"43", 10, 10, [](const Campo &c) { return !EntreZeroECem(c.t); }},
        {"49", 9, 9,
         [](const Campo &c) {
             return !Vazio(c.t) && (Zeros(c.t) || !ValidaCPF_CNPJ(c.t.trimmed()).value_or(false));
         }},
        {"49", 12, 12, [](const Campo &c) { return !EntreZeroECem(c.t); }},
        {"49", 13, 13,
         [](const Campo &c) {
             const auto p = Percentual(c.t);
             return !p || *p > 10000;
         }},
        {"49", 15, 15,
         [](const Campo &c) {
             return !Vazio(c.t) && !Procura(QualificacaoRepresentante, c.t.right(1));
         }},
        {"50A", 7, 7, [](const Campo &c) { return !Vazio(c.t) && !Procura(Pais, c.t); }},
        {"50A", 8, 8,
         [](const Campo &c) { return c.t.trimmed() != "01" && c.t.trimmed() != "02"; }},
        {"50A", 11, 11,
         [](const Campo &c) { return !Vazio(c.t) && !Procura(QualificacaoSocio, c.t); }},
        {"51", 7, 7, [](const Campo &c) { return !Vazio(c.t) && !ValidaCNPJ(c.t); }},
        {"51", 13, 13, [](const Campo &c) { return !Vazio(c.t) && !Procura(Pais, c.t); }},
        {"52", 7, 7, [](const Campo &c) { return !Vazio(c.t) && (c.t < "1" || c.t > "6"); }},
        {"52", 8, 8, [](const Campo &c) { return !Vazio(c.t) && !ValidaData(c.t); }},
        {"53", 7, 7, [](const Campo &c) { return !Vazio(c.t) && !ValidaCNPJ(c.t); }},
        {"53", 9, 9, [](const Campo &c) { return !Vazio(c.t) && !Procura(Receita, c.t); }},
        {"54", 7, 7, [](const Campo &c) { return !Vazio(c.t) && !Procura(TipoBem, c.t); }},
        {"54", 8, 8, [](const Campo &c) { return !Vazio(c.t) && !Procura(Pais, c.t); }},
        {"55", 7, 7, [](const Campo &c) { return !Vazio(c.t) && !ValidaCNPJ(c.t); }},
        {"55", 11, 12,
         [](const Campo &c) {
             return !Vazio(c.t) && c.t.trimmed() != "00000000" && !ValidaData(c.t.trimmed());
         }},
        {"56A", 21, 22, [](const Campo &c) { return Numero(c.t).value_or(1000000) > 999999; }},
        {"56A", 23, 25, [](const Campo &c) { return c.t != "0" && c.t != "1"; }},
        {"56B", 7, 7, [](const Campo &c) { return !NaLista(c.t, "0 1 2"); }},
        {"56B", 27, 28, [](const Campo &c) { return Numero(c.t).value_or(1000000) > 999999; }},
    };
    return regras;
}

// The code's first two characters in upper case, as one number (called for every field).
quint32 DuasPrimeiras(QStringView ficha) {
    quint32 chave = 0;
    for (const QChar c : ficha.left(2))
        chave = (chave << 16) | c.toUpper().unicode();
    return chave;
}

bool RegraDaFicha(const RegraDominio &regra, const QString &ficha) {
    // A variant's rule names the whole code; the others the first two characters.
    return regra.ficha.size() == 3 ? ficha.compare(regra.ficha, Qt::CaseInsensitive) == 0
                                   : QStringView(ficha).left(2) == regra.ficha;
}

} // namespace

void DefineValorColuna(RegistroTabela &destino, const QString &coluna, const QVariant &valor) {
    // The database tells column names apart without regard to case, so at most one matches.
    const qsizetype i = destino.Posicao(coluna);
    if (i < 0)
        return;
    // A row read with fewer values grows Null up to the column, in one step.
    if (destino.valores.size() <= i)
        destino.valores.resize(i + 1);
    destino.valores[i] = valor;
}

// The rules kept by the first two characters of their code, in their order, with the layout
// orders they cover: a sheet sees only its own, and most fields are named by none.
struct RegrasDominioFicha {
    quint64 ordens = 0; // bit n: order n (below 64) is covered
    QList<const RegraDominio *> regras;
};

DominioFicha::DominioFicha(const QString &ficha) : ficha(ficha) {
    static const QHash<quint32, RegrasDominioFicha> porFicha = [] {
        QHash<quint32, RegrasDominioFicha> h;
        for (const RegraDominio &regra : RegrasDominio()) {
            RegrasDominioFicha &daChave = h[DuasPrimeiras(regra.ficha)];
            daChave.regras.append(&regra);
            for (int o = std::max(regra.de, 0); o <= regra.ate && o < OrdensMarcadas; ++o)
                daChave.ordens |= quint64(1) << o;
        }
        return h;
    }();
    const auto achadas = porFicha.constFind(DuasPrimeiras(ficha));
    regras = achadas == porFicha.constEnd() ? nullptr : &*achadas;
    if (regras)
        ordens = regras->ordens;
}

bool DominioFicha::CriticaPelasRegras(const QString &texto, int ordem,
                                      RegistroTabela &destino) const {
    for (const RegraDominio *r : regras->regras) {
        const RegraDominio &regra = *r;
        if (ordem < regra.de || ordem > regra.ate || !RegraDaFicha(regra, ficha))
            continue;
        const Campo campo{ficha, texto, destino};
        const auto recusa = RepeteComTratamento([&] { return regra.recusa(campo); });
        return !recusa.value_or(false);
    }
    return true;
}

bool Critica_Dominio(const QString &ficha, const QString &texto, int ordem,
                     RegistroTabela &destino) {
    return DominioFicha(ficha).Critica(texto, ordem, destino);
}

} // namespace zovi
