#include "import/checks/respostasGuardadas.h"

#include "store/consulta.h"

#include <QHash>

namespace zovi {

namespace {

struct RespostaNegativa {
    QList<ValorComparado> comparados;
};

// The kept "no" answers by table (its name in capitals), then by the question's text and values.
QHash<QString, QHash<QString, RespostaNegativa>> Negativas;
bool Guardando = false;

QString ChavePergunta(const QString &sql, const QVariantList &valores) {
    QString chave = sql;
    for (const QVariant &v : valores) {
        chave += u'\x1f';
        chave += QString::number(v.typeId());
        chave += u':';
        chave += v.toString();
    }
    return chave;
}

// False only when the row's value and the compared one are both texts and differ; any other
// value (Null, a number, a column the row lacks) may match.
bool PodeCoincidir(const RegistroTabela &linha, const ValorComparado &c) {
    const qsizetype p = linha.Posicao(QLatin1StringView(c.coluna));
    if (p < 0 || p >= linha.valores.size())
        return true;
    const QVariant &valor = linha.valores[p];
    return valor.typeId() != QMetaType::QString || c.valor.typeId() != QMetaType::QString ||
           valor.toString() == c.valor.toString();
}

} // namespace

bool ExisteLinhaGuardada(const QString &tabela, const QString &sql, const QVariantList &valores,
                         const QList<ValorComparado> &comparados) {
    if (!Guardando)
        return ValorUnico(sql, valores).isValid();
    const QString chave = ChavePergunta(sql, valores);
    auto &daTabela = Negativas[tabela.toUpper()];
    if (daTabela.contains(chave))
        return false;
    const bool existe = ValorUnico(sql, valores).isValid();
    if (!existe)
        daTabela.insert(chave, RespostaNegativa{comparados});
    return existe;
}

void AnotaLinhaImportada(const QString &tabela, const RegistroTabela &linha) {
    if (Negativas.isEmpty())
        return;
    const auto daTabela = Negativas.find(tabela.toUpper());
    if (daTabela == Negativas.end())
        return;
    daTabela->removeIf([&](const QHash<QString, RespostaNegativa>::iterator &it) {
        for (const ValorComparado &c : it->comparados)
            if (!PodeCoincidir(linha, c))
                return false;
        return true;
    });
}

void EsqueceRespostasGuardadas(const QString &tabela) {
    if (tabela.isEmpty())
        Negativas.clear();
    else if (!Negativas.isEmpty())
        Negativas.remove(tabela.toUpper());
}

LeituraComRespostasGuardadas::LeituraComRespostasGuardadas() {
    EsqueceRespostasGuardadas();
    Guardando = true;
}

LeituraComRespostasGuardadas::~LeituraComRespostasGuardadas() {
    Guardando = false;
    EsqueceRespostasGuardadas();
}

} // namespace zovi
