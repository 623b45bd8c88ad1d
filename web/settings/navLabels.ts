import type { TranslatedLanguage } from "./languages";

/** The navigation labels and the two common buttons that are translated, in the order of every list below. */
export const NAV_LABELS = [
  "Overview",
  "Service Requests",
  "Work Orders",
  "Calendar",
  "Clients",
  "Employees",
  "Equipment & sites",
  "Preventive Maintenance",
  "Service Catalog",
  "Settings",
  "Cancel",
  "Save changes",
] as const;

/** Each language's translations of `NAV_LABELS`, position for position. */
export const NAV_LABEL_TRANSLATIONS: Record<TranslatedLanguage, readonly string[]> = {
  es: ["Resumen", "Solicitudes de servicio", "Órdenes de trabajo", "Calendario", "Clientes", "Empleados", "Equipos y sitios", "Mantenimiento preventivo", "Catálogo de servicios", "Configuración", "Cancelar", "Guardar cambios"],
  fr: ["Vue d’ensemble", "Demandes de service", "Ordres de travail", "Calendrier", "Clients", "Employés", "Équipements et sites", "Maintenance préventive", "Catalogue de services", "Paramètres", "Annuler", "Enregistrer les modifications"],
  de: ["Übersicht", "Serviceanfragen", "Arbeitsaufträge", "Kalender", "Kunden", "Mitarbeitende", "Geräte & Standorte", "Vorbeugende Wartung", "Servicekatalog", "Einstellungen", "Abbrechen", "Änderungen speichern"],
  pt: ["Visão geral", "Solicitações de serviço", "Ordens de serviço", "Calendário", "Clientes", "Funcionários", "Equipamentos e locais", "Manutenção preventiva", "Catálogo de serviços", "Configurações", "Cancelar", "Salvar alterações"],
  ar: ["نظرة عامة", "طلبات الخدمة", "أوامر العمل", "التقويم", "العملاء", "الموظفون", "المعدات والمواقع", "الصيانة الوقائية", "كتالوج الخدمات", "الإعدادات", "إلغاء", "حفظ التغييرات"],
  hi: ["अवलोकन", "सेवा अनुरोध", "कार्य आदेश", "कैलेंडर", "ग्राहक", "कर्मचारी", "उपकरण और साइटें", "निवारक रखरखाव", "सेवा सूची", "सेटिंग्स", "रद्द करें", "बदलाव सहेजें"],
  zh: ["概览", "服务请求", "工单", "日历", "客户", "员工", "设备与站点", "预防性维护", "服务目录", "设置", "取消", "保存更改"],
  si: ["දළ විශ්ලේෂණය", "සේවා ඉල්ලීම්", "වැඩ ඇණවුම්", "දින දර්ශනය", "ගනුදෙනුකරුවන්", "සේවකයින්", "උපකරණ සහ ස්ථාන", "වැළැක්වීමේ නඩත්තුව", "සේවා නාමාවලිය", "සැකසුම්", "අවලංගු කරන්න", "වෙනස්කම් සුරකින්න"],
  ta: ["கண்ணோட்டம்", "சேவை கோரிக்கைகள்", "பணி ஆணைகள்", "நாட்காட்டி", "வாடிக்கையாளர்கள்", "ஊழியர்கள்", "உபகரணங்கள் மற்றும் தளங்கள்", "தடுப்பு பராமரிப்பு", "சேவை பட்டியல்", "அமைப்புகள்", "ரத்துசெய்", "மாற்றங்களைச் சேமி"],
  bn: ["সংক্ষিপ্ত বিবরণ", "সেবা অনুরোধ", "কাজের আদেশ", "ক্যালেন্ডার", "ক্লায়েন্ট", "কর্মচারী", "সরঞ্জাম ও সাইট", "প্রতিরোধমূলক রক্ষণাবেক্ষণ", "সেবা তালিকা", "সেটিংস", "বাতিল", "পরিবর্তন সংরক্ষণ করুন"],
  ur: ["جائزہ", "سروس کی درخواستیں", "ورک آرڈرز", "کیلنڈر", "کلائنٹس", "ملازمین", "آلات اور مقامات", "احتیاطی دیکھ بھال", "سروس کیٹلاگ", "ترتیبات", "منسوخ کریں", "تبدیلیاں محفوظ کریں"],
  ru: ["Обзор", "Заявки на обслуживание", "Наряды", "Календарь", "Клиенты", "Сотрудники", "Оборудование и объекты", "Плановое обслуживание", "Каталог услуг", "Настройки", "Отмена", "Сохранить изменения"],
  ja: ["概要", "サービス依頼", "作業指示", "カレンダー", "顧客", "従業員", "機器と拠点", "予防保守", "サービスカタログ", "設定", "キャンセル", "変更を保存"],
  ko: ["개요", "서비스 요청", "작업 지시", "캘린더", "고객", "직원", "장비 및 현장", "예방 정비", "서비스 카탈로그", "설정", "취소", "변경 사항 저장"],
  it: ["Panoramica", "Richieste di servizio", "Ordini di lavoro", "Calendario", "Clienti", "Dipendenti", "Attrezzature e sedi", "Manutenzione preventiva", "Catalogo dei servizi", "Impostazioni", "Annulla", "Salva modifiche"],
  tr: ["Genel bakış", "Servis talepleri", "İş emirleri", "Takvim", "Müşteriler", "Çalışanlar", "Ekipman ve lokasyonlar", "Önleyici bakım", "Hizmet kataloğu", "Ayarlar", "İptal", "Değişiklikleri kaydet"],
  id: ["Ringkasan", "Permintaan layanan", "Perintah kerja", "Kalender", "Klien", "Karyawan", "Peralatan & lokasi", "Pemeliharaan preventif", "Katalog layanan", "Pengaturan", "Batal", "Simpan perubahan"],
  vi: ["Tổng quan", "Yêu cầu dịch vụ", "Lệnh công việc", "Lịch", "Khách hàng", "Nhân viên", "Thiết bị & địa điểm", "Bảo trì phòng ngừa", "Danh mục dịch vụ", "Cài đặt", "Hủy", "Lưu thay đổi"],
  th: ["ภาพรวม", "คำขอบริการ", "ใบสั่งงาน", "ปฏิทิน", "ลูกค้า", "พนักงาน", "อุปกรณ์และสถานที่", "การบำรุงรักษาเชิงป้องกัน", "แคตตาล็อกบริการ", "การตั้งค่า", "ยกเลิก", "บันทึกการเปลี่ยนแปลง"],
  nl: ["Overzicht", "Serviceverzoeken", "Werkorders", "Agenda", "Klanten", "Medewerkers", "Apparatuur & locaties", "Preventief onderhoud", "Servicecatalogus", "Instellingen", "Annuleren", "Wijzigingen opslaan"],
  pl: ["Przegląd", "Zgłoszenia serwisowe", "Zlecenia pracy", "Kalendarz", "Klienci", "Pracownicy", "Sprzęt i lokalizacje", "Konserwacja zapobiegawcza", "Katalog usług", "Ustawienia", "Anuluj", "Zapisz zmiany"],
  fa: ["نمای کلی", "درخواست‌های خدمات", "دستورهای کار", "تقویم", "مشتریان", "کارکنان", "تجهیزات و محل‌ها", "نگهداری پیشگیرانه", "کاتالوگ خدمات", "تنظیمات", "لغو", "ذخیره تغییرات"],
  sw: ["Muhtasari", "Maombi ya huduma", "Maagizo ya kazi", "Kalenda", "Wateja", "Wafanyakazi", "Vifaa na maeneo", "Matengenezo ya kinga", "Orodha ya huduma", "Mipangilio", "Ghairi", "Hifadhi mabadiliko"],
};
