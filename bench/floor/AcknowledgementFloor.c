/* The floor of the notification service's memory benchmark: the same acknowledgement POST over
 * verified HTTPS, with OpenSSL and nothing else, in C.
 *   velkaro-acknowledgement-floor HOST PORT TARGET BODY CA_FILE
 * Trusts the system's certificate folder and CA_FILE; exits 0 for a 2xx reply. */
#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* Tries the resolved addresses in order and returns the first connected socket, which the caller
   must close, or -1 if the lookup or every attempt fails. */
static int Connect(const char* host, const char* port) {
  struct addrinfo hints;
  struct addrinfo* found = NULL;
  memset(&hints, 0, sizeof hints);
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host, port, &hints, &found) != 0) return -1;
  int fd = -1;
  for (struct addrinfo* address = found; address != NULL && fd < 0; address = address->ai_next) {
    fd = socket(address->ai_family, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
      /* Resetting fd after the close keeps the loop going to the next address. */
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

/* Each failure has its own exit code: 64 usage, 2 CA file, 3 connection, 4 TLS handshake, 5
   request size, 6 write, 7 a reply that isn't 2xx. */
int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: %s HOST PORT TARGET BODY CA_FILE\n", argv[0]);
    return 64;
  }
  const char* host = argv[1];
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  X509_STORE_load_path(store, X509_get_default_cert_dir());
  if (X509_STORE_load_file(store, argv[5]) != 1) return 2;
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, NULL);
  const int fd = Connect(host, argv[2]);
  if (fd < 0) return 3;
  SSL* ssl = SSL_new(context);
  SSL_set_fd(ssl, fd);
  SSL_set_tlsext_host_name(ssl, host);
  /* The line above only sends the name to the server; this one has the certificate checked against
     it. Both must come before SSL_connect. */
  SSL_set1_host(ssl, host);
  if (SSL_connect(ssl) != 1) return 4;
  char request[4096];
  const int length = snprintf(request, sizeof request,
                              "POST %s HTTP/1.1\r\nHost: %s:%s\r\nContent-Length: %zu\r\n"
                              "Connection: close\r\nContent-Type: application/json\r\n"
                              "Api-Version: 1\r\n\r\n%s",
                              argv[3], host, argv[2], strlen(argv[4]), argv[4]);
  /* snprintf returns the full length even when it cuts the text, so 4096 or more means the request
     didn't fit. */
  if (length <= 0 || (size_t)length >= sizeof request) return 5;
  if (SSL_write(ssl, request, length) != length) return 6;
  char reply[4096];
  int received = 0;
  int count = 0;
  /* "Connection: close" lets the server's close end the loop. One byte stays free for the
     terminator, so at most 4095 are kept. */
  while ((count = SSL_read(ssl, reply + received, (int)sizeof reply - 1 - received)) > 0) {
    received += count;
  }
  reply[received] = 0;
  SSL_free(ssl);
  close(fd);
  SSL_CTX_free(context);
  /* Ten characters reach the status code's first digit, so 200 and 204 both pass; an empty reply
     gives 7. */
  return strncmp(reply, "HTTP/1.1 2", 10) == 0 ? 0 : 7;
}
