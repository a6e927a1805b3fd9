package tovrin.view;

import com.sun.net.httpserver.HttpExchange;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.util.Base64;
import java.util.List;

/**
 * The run's secret: 128 random bits, URL-safe base64. A request must carry it,
 * as token=T in its query string or as the cookie tovrin-PORT=T, which the
 * answer to any request with the right token in its query sets (HttpOnly,
 * SameSite=Strict: a page of another site can neither read it nor send it).
 * A browser keeps cookies by host, not by port, so the port is in the name:
 * two viewers open at once each keep their own.
 */
final class Token {
  final String value;
  final String cookie;

  Token(String value, int port) {
    this.value = value;
    cookie = "tovrin-" + port;
  }

  /** A new random token for the server on port. */
  static Token random(int port) {
    byte[] b = new byte[16];
    new SecureRandom().nextBytes(b);
    return new Token(Base64.getUrlEncoder().withoutPadding().encodeToString(b), port);
  }

  /** Whether the request's query carries the token. */
  boolean inQuery(QueryString q) {
    for (String t : q.all("token"))
      if (same(t)) return true;
    return false;
  }

  /** Whether a cookie of the request carries the token. */
  boolean inCookie(HttpExchange ex) {
    List<String> headers = ex.getRequestHeaders().get("Cookie");
    if (headers == null) return false;
    for (String h : headers)
      for (String c : h.split(";")) {
        int eq = c.indexOf('=');
        if (eq > 0 && c.substring(0, eq).strip().equals(cookie) && same(c.substring(eq + 1).strip())) return true;
      }
    return false;
  }

  String setCookie() {
    return cookie + "=" + value + "; HttpOnly; SameSite=Strict; Path=/";
  }

  /** Compared in constant time, so that the answer's timing says nothing of how much of a guess was right. */
  private boolean same(String t) {
    return MessageDigest.isEqual(t.getBytes(StandardCharsets.UTF_8), value.getBytes(StandardCharsets.UTF_8));
  }
}
