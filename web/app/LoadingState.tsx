/** The interface's loading state: the same artwork as the native splash window. */
export function LoadingState() {
  return (
    <div className="loading branded-loading">
      <section className="startup-splash" aria-label="QUORIN KVT starting">
        <div className="splash-ribbon ribbon-one" />
        <div className="splash-ribbon ribbon-two" />
        <div className="splash-content">
          <img className="splash-logo" src="/branding/quorin-kvt.png" alt="QUORIN KVT" />
          <span className="splash-eyebrow">YOUR BUSINESS. BEAUTIFULLY ORGANIZED.</span>
          <h1>
            Quorin<span>Field Service</span>
          </h1>
          <p className="splash-edition">Desktop edition · Version 1.0.0</p>
          <div className="splash-status" role="status">
            Starting your desktop workspace…
            <div className="splash-progress">
              <i />
            </div>
          </div>
          <p className="splash-powered">
            Powered by <b>Quorin Solutions</b>
          </p>
        </div>
        <span className="splash-motto">
          A LITTLE ORDER.
          <br />
          A WORLD OF POSSIBILITIES.
        </span>
      </section>
    </div>
  );
}
