#include "sheets/engine/mascarasLinhas.h"

#include "sheets/engine/estadoFicha.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"

#include <QHash>

#include <utility>

namespace zovi {

namespace {

// The separators of a mask: ",. \\/%-".
bool Separador(QChar c) {
    switch (c.unicode()) {
    case u',':
    case u'.':
    case u' ':
    case u'\\':
    case u'/':
    case u'%':
    case u'-':
        return true;
    default:
        return false;
    }
}

// The masks analysed so far, by text, for the run.
QHash<QString, MascaraAnalisada> MascarasAnalisadas;

} // namespace

const QString &MascaraDoCodigo(int codigo) {
    if (codigo < 0 || codigo >= aMascaras.size())
        throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Máscara inexistente: %1").arg(codigo));
    return std::as_const(aMascaras)[codigo];
}

void DefineExibicao(ColunaLinha &c, const MascaraAnalisada &m) {
    c.mascaraExibicao = m.texto;
    c.lidaExibicao.Junta(*m.lida);
    c.tamanho = m.tamanho;
    c.decimais = m.decimais;
    c.mascaraLimpa = m.limpa;
}

const MascaraAnalisada &AnaliseDaMascara(const QString &mascara) {
    auto it = MascarasAnalisadas.constFind(mascara);
    if (it == MascarasAnalisadas.constEnd()) {
        MascaraAnalisada m{mascara, 0, 0, {}, &LidaDaMascara(mascara)};
        Analisa_Mascara(m.texto, m.tamanho, m.decimais, m.limpa);
        it = MascarasAnalisadas.insert(mascara, std::move(m));
    }
    return *it;
}

void Analisa_Mascara(const QString &mascara, int &tamanho, int &decimais, QString &limpa) {
    const bool numerica = !mascara.startsWith('@');
    // Written in place into room for the whole mask: the rules analyse masks line after line.
    QString texto(mascara.size(), Qt::Uninitialized);
    QChar *inicio = texto.data();
    QChar *p = inicio;
    qsizetype ponto = -1;
    // A character after a backslash is a fixed text of the display (the year of a day-and-month
    // mask): the clean mask, which formats the stored value, leaves it out.
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'.' ? !numerica : Separador(c))
            continue;
        if (c == u'.' && ponto < 0)
            ponto = p - inicio;
        *p++ = c;
    }
    if (p == inicio) {
        limpa.clear();
    } else {
        texto.truncate(p - inicio);
        limpa = std::move(texto);
    }
    tamanho = int(limpa.size());
    decimais = numerica && ponto >= 0 ? int(limpa.size() - ponto - 1) : 0;
}

} // namespace zovi
