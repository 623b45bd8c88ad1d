/** The application's icon and wordmark. */
export function Brand() {
  return (
    <div className="brand">
      <span className="brand-icon-frame">
        <img className="brand-logo" src="/branding/quorin-kvt.png" alt="QUORIN KVT icon" />
      </span>
      <div className="brand-wordmark">
        <img className="brand-wordmark-art" src="/branding/quorin-wordmark.svg" alt="QUORIN" />
        <small>FIELD SERVICE</small>
      </div>
    </div>
  );
}
