/*
 * Sends one HTTP request and waits for it, returning what the tests check: the status, the body,
 * and the Set-Cookie and Retry-After headers. sessionToken then takes the value out of such a
 * Set-Cookie. The caller supplies every header, and nothing is carried from one request to the
 * next.
 */
#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

// Plain HTTP requests to the remote on loopback, with the Origin and cookie each case names (no cookie jar).
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray setCookie;
    QByteArray retryAfter;
};

inline HttpAnswer httpRequest(QNetworkAccessManager& net, const QByteArray& method, const QUrl& url,
    const QByteArray& body = {}, const QList<QPair<QByteArray, QByteArray>>& headers = {})
{
    QNetworkRequest request(url);
    // Manual redirect and cookie handling leave a 3xx answer or a Set-Cookie header for the test
    // to see, instead of following or storing it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = net.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The ten-second timer caps the wait. If it fires first, the reply is read unfinished, and its
    // status attribute converts to 0.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.setCookie = reply->rawHeader("Set-Cookie");
    answer.retryAfter = reply->rawHeader("Retry-After");
    reply->deleteLater();
    return answer;
}

// "versalum_session=abc; Path=/; ..." gives "abc".
inline QByteArray sessionToken(const QByteArray& setCookie)
{
    const QByteArray first = setCookie.split(';').value(0);
    // A header without '=' gives indexOf -1, so mid(0) returns the whole first piece. An empty
    // header gives an empty token.
    return first.mid(first.indexOf('=') + 1);
}
